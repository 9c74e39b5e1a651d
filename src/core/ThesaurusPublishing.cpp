/*
 * Publishes a list of headings under the identifiers of a registry, and checks the base URIs and
 * language tags this needs. A publication runs in stages: the request is checked, the registry's
 * folder is locked, the registry is loaded and matched to the headings, then the export is written
 * and the registry saved. One result object is filled on the way and handed back on success and on
 * failure alike, so a failed run still tells how far it got. The folder lock is a local object, so
 * it lasts until the function returns, whichever way it leaves.
 */
#include "core/ThesaurusPublishing.h"

#include "core/ConceptRegistryFile.h"
#include "core/FileBytes.h"
#include "core/FileNames.h"
#include "core/TextEncoding.h"

#include <wx/intl.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

// Compares ranges instead of asking std::isalpha, so the answer does not depend on the locale and
// the bytes of a multi-byte UTF-8 character are not letters here.
bool IsAsciiAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c)
{
    return IsAsciiAlpha(c) || (c >= '0' && c <= '9');
}

bool IsHexDigit(char c)
{
    // The cast matters: isxdigit is undefined for negative values, which a plain char above 0x7F
    // can have.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// A URN's namespace identifier: 2 to 32 letters, digits and hyphens, neither
// first nor last a hyphen.
bool IsUrnNamespace(std::string_view nid)
{
    // The length is tested first, so front() and back() are not reached on an empty identifier.
    return nid.size() >= 2 && nid.size() <= 32 && nid.front() != '-' && nid.back() != '-' &&
           std::all_of(nid.begin(), nid.end(), [](char c) { return IsAsciiAlnum(c) || c == '-'; });
}

// The authority of a URI after its "//": [userinfo@]host[:port], the host
// not empty, the port digits.
bool CheckAuthority(std::string_view authority, wxString& why)
{
    // Cuts at the last @, so a colon in the userinfo is not mistaken for the port's:
    // user:pw@host:80 leaves host:80.
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // A bracketed host holds colons of its own, so the port is looked for after the closing
    // bracket: [::1]:8080 gives the host [::1] and the port 8080.
    if (!host.empty() && host.front() == '[')
    {
        const size_t close = host.find(']');
        if (close == std::string_view::npos)
        {
            why = _("its host has a [ without a ]");
            return false;
        }
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':')
        {
            why = _("its host is followed by something other than a port");
            return false;
        }
        if (!port.empty())
            port.remove_prefix(1);
    }
    else if (const size_t colon = host.find(':'); colon != std::string_view::npos)
    {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty())
    {
        why = _("it has no host: the scheme is followed by // and a host, as in http://example.org/");
        return false;
    }
    if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        why = _("its port is not a number");
        return false;
    }
    return true;
}

// An exclusive lock on the folder the registry is in (its folder stays
// when the registry is replaced, and the lock makes no file of its own),
// waiting while another process or thread holds it. Given up when the
// descriptor closes, as well when the process dies.
class FolderLock
{
public:
    // Locks the parent folder of the resolved path, so registries in the same folder share one
    // lock. Call it once per object: fd is overwritten without closing an earlier descriptor.
    bool Take(const wxString& fileInFolder, wxString& reason)
    {
        const fs::path folder = ResolvedPath(fileInFolder).parent_path();
        // Every call opens a descriptor of its own, and flock ties the lock to that opening, which
        // is why two threads of one process also exclude each other. O_CLOEXEC keeps a program
        // started meanwhile from inheriting the descriptor and holding the lock on.
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int result = fd < 0 ? -1 : 0;
        // A signal can interrupt the wait; result is then set back to 0 to try again. Another
        // error leaves it at -1 and ends the loop, and a failed open skips the loop altogether.
        while (result == 0 && (result = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR)
            result = 0;
        if (result == 0)
            return true;
        reason = wxString::Format(_("%s cannot be locked: %s"), DisplayFileName(FileNameFromBytes(folder.native())),
                                  SystemReason(errno));
        return false;
    }
    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock()
    {
        if (fd >= 0)
            ::close(fd);
    }

private:
    int fd = -1;
};

} // namespace

// Tests from the general to the particular and stops at the first fault. why is set only on
// refusal, to a phrase about "it" for the caller to build a sentence around.
bool CheckBaseUri(std::string_view uri, wxString& why)
{
    if (uri.empty())
    {
        why = _("it is empty");
        return false;
    }
    if (!IsValidUtf8(uri))
    {
        why = _("it is not valid UTF-8");
        return false;
    }
    // The cast keeps UTF-8 bytes from 0x80 up from counting as negative and so as control
    // characters. What is refused here is plain ASCII, so one byte is the whole character: a tab
    // is reported as U+0009.
    for (const char c : uri)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F ||
            std::string_view("<>\"{}|\\^`").find(c) != std::string_view::npos)
        {
            why = c == ' ' ? wxString(_("it holds a space"))
                           : wxString::Format(_("it holds a character no URI may hold (%s)"),
                                              static_cast<unsigned char>(c) < ' ' || c == 0x7F
                                                  ? wxString::Format("U+%04X", static_cast<unsigned>(c))
                                                  : wxString(c));
            return false;
        }
    const size_t colon = uri.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAsciiAlpha(uri[0]) ||
        !std::all_of(uri.begin() + 1, uri.begin() + static_cast<ptrdiff_t>(colon),
                     [](char c) { return IsAsciiAlnum(c) || c == '+' || c == '-' || c == '.'; }))
    {
        why = _("it does not start with a scheme, such as http:");
        return false;
    }
    // Both digits must lie inside the string: a URI ending in %4 fails because i + 2 is then its
    // size.
    for (size_t i = 0; i < uri.size(); ++i)
        if (uri[i] == '%' && !(i + 2 < uri.size() && IsHexDigit(uri[i + 1]) && IsHexDigit(uri[i + 2])))
        {
            why = _("a percent sign in it is not followed by two hexadecimal digits");
            return false;
        }
    if (std::count(uri.begin(), uri.end(), '#') > 1)
    {
        why = _("it holds # more than once");
        return false;
    }
    const std::string_view scheme = uri.substr(0, colon);
    const std::string_view rest = uri.substr(colon + 1);
    // Scheme names ignore case, so URN: is treated like urn:. A URN has no authority and is
    // checked by its own rule.
    if (scheme.size() == 3 && std::tolower(static_cast<unsigned char>(scheme[0])) == 'u' &&
        std::tolower(static_cast<unsigned char>(scheme[1])) == 'r' &&
        std::tolower(static_cast<unsigned char>(scheme[2])) == 'n')
    {
        // urn:NID:NSS, the name not empty before the final "/" or "#".
        const size_t second = rest.find(':');
        // For urn:example:thesaurus/ the rest is example:thesaurus/, the second colon is at 7 and
        // the search from 8 finds the t. With urn:example:/ it finds only the slash, and the URN
        // is refused.
        if (second == std::string_view::npos || !IsUrnNamespace(rest.substr(0, second)) ||
            rest.find_first_not_of("/#", second + 1) == std::string_view::npos)
        {
            why = _("a URN needs a namespace and a name in it, as in urn:example:thesaurus/");
            return false;
        }
    }
    else
    {
        if (rest.substr(0, 2) != "//")
        {
            why = _("it has no host: the scheme is followed by // and a host, as in http://example.org/");
            return false;
        }
        // In //example.org/thesaurus/ the slash is found at 13, which gives 11 characters,
        // example.org. When nothing is found, npos - 2 is still far beyond the end and substr
        // takes all that is left.
        const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
        if (!CheckAuthority(authority, why))
            return false;
    }
    if (uri.back() != '/' && uri.back() != '#')
    {
        why = _("it does not end in / or #, which keeps each heading's identifier apart from it");
        return false;
    }
    return true;
}

bool IsLanguageTag(std::string_view tag)
{
    // RFC 5646's well-formed tags, less the grandfathered irregular ones.
    static const std::regex shape(
        "(?:(?:[a-z]{2,3}(?:-[a-z]{3}){0,3}|[a-z]{4}|[a-z]{5,8})"
        "(?:-[a-z]{4})?"
        "(?:-(?:[a-z]{2}|[0-9]{3}))?"
        "(?:-(?:[a-z0-9]{5,8}|[0-9][a-z0-9]{3}))*"
        "(?:-[a-wyz0-9](?:-[a-z0-9]{2,8})+)*"
        "(?:-x(?:-[a-z0-9]{1,8})+)?"
        "|x(?:-[a-z0-9]{1,8})+)",
        std::regex::icase | std::regex::optimize);
    // The whole tag has to match, not a part of it, so an empty tag is refused. de-CH-1996 matches
    // as language de, region CH and variant 1996; the x is left out of the extension letters
    // because it begins the private part.
    return std::regex_match(tag.begin(), tag.end(), shape);
}

Published PublishThesaurus(const HeadingList& headings, const Publication& publication)
{
    Published result;
    // Moves result out with whatever it holds by then, such as the match or the Exported flag. Use
    // it only as return fail(...), since result is spent afterwards.
    auto fail = [&result](PublishingFailure failure, const wxString& file, const wxString& reason) {
        result.Failure = failure;
        result.File = file;
        result.Reason = reason;
        return std::move(result);
    };
    // A custom Write does not count by itself: without an Output or a Sink, just the registry is
    // brought up to date.
    const bool exporting = !publication.Output.empty() || publication.Sink;

    // What is wrong with what was asked is told before anything is read.
    for (const auto& [text, language] : publication.Options.Titles)
    {
        if (!IsValidUtf8(text))
            return fail(PublishingFailure::BadTitle, {}, _("a title is not valid UTF-8"));
        if (!language.empty() && !IsLanguageTag(language))
            return fail(PublishingFailure::BadTitle, {},
                        wxString::Format(_("\"%s\" is not a language tag, such as cs, en or en-GB"),
                                         wxString::FromUTF8(language.data(), language.size())));
    }
    wxString why;
    result.BaseUri = publication.BaseUri;
    if (!publication.BaseUri.empty() && !CheckBaseUri(publication.BaseUri, why))
        return fail(PublishingFailure::BadBaseUri, {}, why);
    // Binds to one of the publication's own strings without a copy. It may be the same as
    // RegistryFile, which the loop below then merely compares twice.
    const wxString& source = publication.RegistrySource.empty() ? publication.RegistryFile : publication.RegistrySource;
    if (!publication.Output.empty())
        for (const wxString* input : {&publication.ThesaurusFile, &publication.RegistryFile, &source})
            if (!input->empty() && SameFile(publication.Output, *input))
                return fail(PublishingFailure::OutputIsInput, publication.Output, *input);

    // Locked from reading to writing: a publication at the same time would
    // otherwise give the same new identifiers to other headings.
    FolderLock lock;
    wxString reason;
    if (!lock.Take(publication.RegistryFile, reason))
        return fail(PublishingFailure::RegistryNotLocked, publication.RegistryFile, reason);
    ConceptRegistry registry;
    if (!LoadConceptRegistry(source, registry, reason))
        return fail(PublishingFailure::RegistryUnreadable, source, reason);
    // Changes the registry in memory only; the new base URI is remembered once saveRegistry
    // succeeds.
    if (!publication.BaseUri.empty())
        registry.BaseUri = publication.BaseUri;
    result.BaseUri = registry.BaseUri;
    const bool skos = exporting && !publication.Write;
    if (skos && registry.BaseUri.empty())
        return fail(PublishingFailure::NoBaseUri, publication.RegistryFile, {});
    // A base URI from the registry has not been checked yet, unlike one given with the
    // publication.
    if (skos && !CheckBaseUri(registry.BaseUri, why))
        return fail(PublishingFailure::BadBaseUri, publication.RegistryFile, why);
    // Has to come before the count of deprecated identifiers and before both writers, which take
    // their identifiers from result.Match.Ids.
    result.Match = publication.Match ? publication.Match(registry) : MatchConcepts(headings, registry);
    // What the headings do not carry is left in the registry, deprecated.
    result.Deprecated = registry.Size();

    // Tells a failure before the registry's turn from one during it, as WriteFileSafely returns
    // the same false for both.
    bool registryAttempted = false;
    auto saveRegistry = [&](wxString& problem) {
        registryAttempted = true;
        result.RegistrySaved =
            SaveConceptRegistry(publication.RegistryFile, registry, headings, result.Match.Ids, problem);
        return result.RegistrySaved;
    };
    if (!exporting)
    {
        if (!saveRegistry(reason))
            return fail(PublishingFailure::RegistryNotWritten, publication.RegistryFile, reason);
        return result;
    }

    // A copy, because the publication is const; a base URI set in its Options gives way to the
    // registry's.
    SkosOptions options = publication.Options;
    options.BaseUri = registry.BaseUri;
    auto writeExport = [&](const PieceWriter& write) {
        if (publication.Write)
            return publication.Write(headings, result.Match.Ids, registry, write);
        return WriteSkos(headings, result.Match.Ids, registry, options, write, result.Unexported);
    };
    if (publication.Output.empty())
    {
        // FinishSink is not called when a piece was refused. Either failure returns before
        // saveRegistry, so the registry file stays as it was.
        if (!writeExport(publication.Sink) || (publication.FinishSink && !publication.FinishSink()))
            return fail(PublishingFailure::OutputNotWritten, {}, {});
        // Set before the registry is saved, because what the sink took cannot be called back if
        // saving fails.
        result.Exported = true;
        if (!saveRegistry(reason))
            return fail(PublishingFailure::RegistryNotWritten, publication.RegistryFile, reason);
        return result;
    }
    // saveRegistry is handed over as a step of the write, to run between the finished export and
    // the replacement of the output.
    if (!WriteFileSafely(publication.Output, writeExport, reason, saveRegistry))
    {
        // If the registry was saved and replacing the output then failed, this is skipped: the
        // output is reported as not written, with RegistrySaved still true.
        if (registryAttempted && !result.RegistrySaved)
            return fail(PublishingFailure::RegistryNotWritten, publication.RegistryFile, reason);
        return fail(PublishingFailure::OutputNotWritten, publication.Output, reason);
    }
    result.Exported = true;
    return result;
}
