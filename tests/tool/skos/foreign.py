#!/usr/bin/python3
"""Writes a vocabulary such as other systems publish, by rdflib: a scheme of
concepts with a polyhierarchy, notes, labels in other languages, two
preferred labels in one language, a cycle of broader concepts, deprecated
concepts, mappings and concepts of a second scheme.

foreign.py TURTLE RDFXML: writes the vocabulary in both syntaxes and prints
the Czech labels that must each come back as exactly one heading, one a line
(either of "A|B" where the vocabulary gives two).
"""
import sys

from rdflib import Graph, Literal, Namespace, URIRef
from rdflib.namespace import OWL, RDF, SKOS, XSD

V = Namespace("http://vocab.example.net/id/")
OTHER = Namespace("http://other.example.net/id/")
SCHEME = URIRef("http://vocab.example.net/id/scheme")
SECOND = URIRef("http://other.example.net/id/scheme")
DCT = Namespace("http://purl.org/dc/terms/")

g = Graph()
g.bind("skos", SKOS)
g.add((SCHEME, RDF.type, SKOS.ConceptScheme))
g.add((SECOND, RDF.type, SKOS.ConceptScheme))

expected = []


def concept(name, cs, en=None, scheme=SCHEME):
    node = V[name] if scheme == SCHEME else OTHER[name]
    g.add((node, RDF.type, SKOS.Concept))
    g.add((node, SKOS.inScheme, scheme))
    g.add((node, SKOS.prefLabel, Literal(cs, lang="cs")))
    if en:
        g.add((node, SKOS.prefLabel, Literal(en, lang="en")))
    if scheme == SCHEME:
        expected.append(cs)
    return node


top = concept("t1", "Příroda", "Nature")
g.add((SCHEME, SKOS.hasTopConcept, top))
g.add((top, SKOS.topConceptOf, SCHEME))
for i in range(20):
    child = concept("n%d" % i, "Pojem %d" % i, "Term %d" % i)
    g.add((child, SKOS.broader, top))
    g.add((top, SKOS.narrower, child))
    if i % 5 == 0:
        g.add((child, SKOS.altLabel, Literal("Jiný %d" % i, lang="cs")))
    if i % 7 == 0:
        g.add((child, SKOS.related, V["n%d" % ((i + 3) % 20)]))

# Polyhierarchy: two broader concepts.
poly = concept("poly", "Obojživelníci", "Amphibians")
g.add((poly, SKOS.broader, V["n1"]))
g.add((poly, SKOS.broader, V["n2"]))

# Notes and definitions.
noted = concept("noted", "S poznámkou")
g.add((noted, SKOS.scopeNote, Literal("Jen pro test", lang="cs")))
g.add((noted, SKOS.definition, Literal("A definition", lang="en")))
g.add((V["n3"], SKOS.scopeNote, Literal("Další", lang="cs")))

# Labels in other languages, and one without any.
g.add((V["n4"], SKOS.prefLabel, Literal("Begriff 4", lang="de")))
g.add((V["n4"], SKOS.altLabel, Literal("Terme 4", lang="fr")))
g.add((V["n5"], SKOS.altLabel, Literal("no language")))

# Two preferred labels in one language: the first read is kept, whichever
# rdflib writes first.
twice = concept("twice", "První")
g.add((twice, SKOS.prefLabel, Literal("Druhý", lang="cs")))
expected[-1] = "První|Druhý"

# A cycle of broader concepts.
a = concept("cycleA", "Kruh A")
b = concept("cycleB", "Kruh B")
g.add((a, SKOS.broader, b))
g.add((b, SKOS.broader, a))

# Deprecated concepts: no headings.
for name in ("old1", "old2"):
    node = V[name]
    g.add((node, RDF.type, SKOS.Concept))
    g.add((node, SKOS.inScheme, SCHEME))
    g.add((node, SKOS.prefLabel, Literal("Zastaralé " + name, lang="cs")))
    g.add((node, OWL.deprecated, Literal(True, datatype=XSD.boolean)))

# Mappings to other schemes, and another property.
g.add((V["n6"], SKOS.exactMatch, URIRef("http://id.loc.gov/authorities/subjects/sh85000001")))
g.add((V["n7"], SKOS.closeMatch, URIRef("http://www.wikidata.org/entity/Q1")))
g.add((V["n8"], DCT.modified, Literal("2024-01-01", datatype=XSD.date)))

# A concept of the second scheme, broader to one of the first.
foreign = concept("f1", "Cizí", "Foreign", scheme=SECOND)
g.add((V["n9"], SKOS.broader, foreign))

g.serialize(destination=sys.argv[1], format="turtle", encoding="utf-8")
g.serialize(destination=sys.argv[2], format="xml", encoding="utf-8")
print("\n".join(expected))
