#!/usr/bin/perl
# Writes to standard output, in ISO 2709, authority records as another
# library's catalogue exports them: control fields and notes the thesaurus
# has no place for, two broader terms, a loop of broader terms, a child before
# its parent, a deleted record and one in MARC-8. Texts are kept as bytes (no
# "use utf8"), so that the lengths in the directory count bytes, and the
# MARC-8 record holds its own bytes. With the argument "utf8" that record is
# written as a library that converted it would write it: in UTF-8, with
# precomposed letters (MARCXML holds nothing else).
use strict;
use warnings;
use MARC::Record;

binmode STDOUT;
my $utf8 = @ARGV && $ARGV[0] eq 'utf8';

sub record {
    my ($id, $status, $coding, @fields) = @_;
    my $record = MARC::Record->new();
    $record->leader("00000${status}z  ${coding}2200000n  4500");
    $record->append_fields(
        MARC::Field->new('001', $id),
        MARC::Field->new('003', 'XX-Lib'),
        MARC::Field->new('005', '20240115103000.0'),
        MARC::Field->new('008', '240115n| azannaabn          |a aaa      '),
        MARC::Field->new('040', ' ', ' ', a => 'XX-Lib', b => 'cze', c => 'XX-Lib', f => 'xxsh'),
        @fields);
    print $record->as_usmarc();
}

sub field { MARC::Field->new(@_) }
sub broader { field('550', ' ', ' ', w => 'g', @_) }

record('f1', 'n', 'a',
    field('024', '7', ' ', a => 'http://example.org/voda', 2 => 'uri'),
    field('150', ' ', ' ', a => 'Voda'),
    field('450', ' ', ' ', a => 'H2O'),
    field('450', ' ', ' ', a => 'Water (chemistry)', 9 => 'eng'),
    field('670', ' ', ' ', a => 'Encyklopedie vody, 2001'),
    field('750', ' ', '7', a => 'Water', 2 => 'xxsh'));
# Two broader terms: the first by its identifier, the second by its label.
record('f2', 'n', 'a',
    field('150', ' ', ' ', a => 'Řeky'),
    broader(a => 'Voda', 0 => '(XX-Lib)f1'),
    broader(a => 'Krajina'),
    field('450', ' ', ' ', a => 'Veletoky'),
    field('550', ' ', ' ', a => 'Jezera'),
    field('550', ' ', ' ', a => 'Lakes', 9 => 'eng'),
    field('670', ' ', ' ', a => 'Atlas řek, 1999'),
    field('680', ' ', ' ', i => 'Velké vodní toky.'),
    field('750', ' ', '7', a => 'Rivers', 2 => 'xxsh'));
# A line break typed into a See line.
record('f3', 'n', 'a',
    field('150', ' ', ' ', a => 'Krajina'),
    field('450', ' ', ' ', a => "Krajinný\nráz"),
    field('667', ' ', ' ', a => 'Záznam revidován.'),
    field('750', ' ', '7', a => 'Landscape', 2 => 'xxsh'));
# Deleted by the catalogue: no heading, but its identifier is taken.
record('f4', 'd', 'a',
    field('150', ' ', ' ', a => 'Vodstvo'),
    field('750', ' ', '7', a => 'Waters', 2 => 'xxsh'));
# MARC-8: a combining mark precedes its letter (0xE9 caron, 0xE2 acute).
if ($utf8) {
    record('f5', 'n', 'a',
        field('150', ' ', ' ', a => 'Česká republika'),
        field('450', ' ', ' ', a => 'Česko'),
        field('450', ' ', ' ', a => 'Země koruny české'),
        field('750', ' ', '7', a => 'Czech Republic', 2 => 'xxsh'));
} else {
    record('f5', 'n', ' ',
        field('150', ' ', ' ', a => "\xE9Cesk\xE2a republika"),
        field('450', ' ', ' ', a => "\xE9Cesko"),
        field('450', ' ', ' ', a => "Zem\xE9e koruny \xE9cesk\xE2e"),
        field('750', ' ', '7', a => 'Czech Republic', 2 => 'xxsh'));
}
# A loop: Alfa under Beta, Beta under Alfa.
record('f6', 'n', 'a',
    field('150', ' ', ' ', a => 'Alfa'),
    broader(a => 'Beta', 0 => '(XX-Lib)f7'));
record('f7', 'n', 'a',
    field('150', ' ', ' ', a => 'Beta'),
    broader(a => 'Alfa', 0 => '(XX-Lib)f6'));
# A child before its parent, which is found by its label.
record('f8', 'n', 'a',
    field('150', ' ', ' ', a => 'Potoky'),
    broader(a => 'Vodní toky'),
    field('750', ' ', '7', a => 'Brooks', 2 => 'xxsh'));
record('f9', 'n', 'a',
    field('150', ' ', ' ', a => 'Vodní toky'),
    broader(a => 'Voda', 0 => '(XX-Lib)f1'),
    field('670', ' ', ' ', a => 'Hydrologický slovník'),
    field('750', ' ', '7', a => 'Watercourses', 2 => 'xxsh'));
# A subdivided heading.
record('f10', 'n', 'a',
    field('150', ' ', ' ', a => 'Dějiny', x => 'Středověk'),
    field('750', ' ', '7', a => 'History', 2 => 'xxsh'));
