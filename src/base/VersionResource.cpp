/*
 * Keeps a table of version texts inside the executable and reads such a table back out of the
 * bytes of a file. The table is one string literal: a marker, then pairs of name and value, then
 * an empty name. Find searches for the marker and hands the bytes behind it to Parse, which
 * returns the whole list of entries or rejects the block, and the search then goes on. Value and
 * FirstTranslation answer from the entries of an accepted block.
 */
#include "VersionResource.h"

#include <algorithm>
#include <functional>

#ifndef KX_VERSION_MAJOR
// The test looks at the major number alone, so a build that defines it must define the other three
// too.
#define KX_VERSION_MAJOR 0
#define KX_VERSION_MINOR 0
#define KX_VERSION_PATCH 0
#define KX_VERSION_TWEAK 0
#endif
#define KX_TEXT_(x) #x
// The extra step lets the argument expand before # quotes it: KX_TEXT(KX_VERSION_MAJOR) gives "0"
// with the default above, where KX_TEXT_ alone would give "KX_VERSION_MAJOR".
#define KX_TEXT(x) KX_TEXT_(x)
#define KX_FILE_VERSION                                                                                      \
    KX_TEXT(KX_VERSION_MAJOR)                                                                                \
    "." KX_TEXT(KX_VERSION_MINOR) "." KX_TEXT(KX_VERSION_PATCH) "." KX_TEXT(KX_VERSION_TWEAK)
#define KX_STRINGS "\\StringFileInfo\\040904b0\\"

#if defined(__GNUC__) && defined(__has_attribute)
#if __has_attribute(retain)
// used keeps the compiler from dropping the block when nothing refers to it; retain keeps the
// linker's section garbage collection from doing so.
#define KX_KEEP __attribute__((used, retain, section(".kxversion")))
#else
#define KX_KEEP __attribute__((used, section(".kxversion")))
#endif
#else
#define KX_KEEP
#endif

namespace
{

// The marker is only ever spelled out here, so a scan finds this block and not the reader.
constexpr int kMarkerSize = 16;
// Upper bound of a block's payload; guards the reader against a marker in foreign data.
constexpr qsizetype kMaxPayload = 8192;

// Pairs of NUL-ended name and value, closed by an empty name. US English, Unicode code page,
// as the translation entry of the string table says.
// clang-format off
#define KX_ENTRY(name, value) name "\0" value "\0"
KX_KEEP const char kBlock[] = "\x7fKX7300-VERINFO\x01" // the marker, 16 bytes
    KX_ENTRY("\\VarFileInfo\\Translation", "040904b0")
    KX_ENTRY(KX_STRINGS "CompanyName", "The KX7300 Viewer developers")
    KX_ENTRY(KX_STRINGS "FileDescription", "KX7300 Viewer")
    KX_ENTRY(KX_STRINGS "FileVersion", KX_FILE_VERSION)
    KX_ENTRY(KX_STRINGS "InternalName", "vKX7300")
    KX_ENTRY(KX_STRINGS "LegalCopyright", "Copyright (C) 2026 The KX7300 Viewer developers")
    KX_ENTRY(KX_STRINGS "LegalTradeMarks", "")
    KX_ENTRY(KX_STRINGS "OriginalFilename", "vKX7300")
    KX_ENTRY(KX_STRINGS "ProductName", "KX7300 Viewer")
    KX_ENTRY(KX_STRINGS "ProductVersion", KX_FILE_VERSION)
    KX_ENTRY(KX_STRINGS "Comments", "Watches, configures, calibrates and logs a KX7300 weighing indicator")
    "\0";
// clang-format on

static_assert(sizeof(kBlock) > kMarkerSize);

// Reads one NUL-ended text at pos; false when the payload ends first.
bool ReadText(QByteArrayView payload, qsizetype& pos, QByteArray& text)
{
    const auto end = std::find(payload.begin() + pos, payload.end(), '\0');
    if (end == payload.end())
        return false;
    const qsizetype length = end - (payload.begin() + pos);
    text = payload.sliced(pos, length).toByteArray();
    pos += length + 1;
    return true;
}

} // namespace

QByteArrayView TVersionResource::Embedded()
{
    // Leaves out the NUL that the compiler adds to the literal; the one that closes the table is
    // written out and stays.
    return QByteArrayView(kBlock, sizeof(kBlock) - 1);
}

std::optional<TVersionResource> TVersionResource::Find(QByteArrayView fileBytes)
{
    const QByteArrayView marker = Embedded().first(kMarkerSize);
    const std::boyer_moore_horspool_searcher searcher(marker.begin(), marker.end());
    auto from = fileBytes.begin();
    while (true) {
        const auto hit = std::search(from, fileBytes.end(), searcher);
        if (hit == fileBytes.end())
            return std::nullopt;
        const qsizetype start = hit - fileBytes.begin() + kMarkerSize;
        const QByteArrayView payload =
            fileBytes.sliced(start, std::min(kMaxPayload, fileBytes.size() - start));
        if (auto block = Parse(payload))
            return block;
        // Goes on one byte after the start of the rejected marker, not after its payload, since a
        // real block may begin within those bytes.
        from = hit + 1;
    }
}

std::optional<TVersionResource> TVersionResource::Parse(QByteArrayView payload)
{
    TVersionResource block;
    qsizetype pos = 0;
    QByteArray name, value;
    while (ReadText(payload, pos, name)) {
        if (name.isEmpty())
            return block.FEntries.isEmpty() ? std::nullopt : std::optional(block);
        if (!name.startsWith('\\') || !ReadText(payload, pos, value))
            return std::nullopt;
        block.FEntries.append({name, value});
    }
    // The payload ended before the closing empty name: the block is cut off, and none of its
    // entries are used.
    return std::nullopt;
}

bool TVersionResource::FirstTranslation(quint16& language, quint16& codePage) const
{
    // "040904b0" gives language 0x0409 and code page 0x04b0. The size check below is needed
    // because a short "04090" would convert in both halves.
    const QByteArray entry = Value("\\VarFileInfo\\Translation").left(8);
    bool languageOk = false, codePageOk = false;
    language = entry.left(4).toUShort(&languageOk, 16);
    codePage = entry.mid(4).toUShort(&codePageOk, 16);
    return entry.size() == 8 && languageOk && codePageOk;
}

QByteArray TVersionResource::Value(const QByteArray& path) const
{
    for (const auto& [name, value] : FEntries)
        if (name.compare(path, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}
