// The program's own INI reader and writer: where new keys go, what is kept of the file,
// and that a value cannot break out of its line.
#include "IniFile.h"

#include <gtest/gtest.h>

namespace
{

// Works on text in memory alone, with a new TIniFile for each call, so no case sees what another
// wrote.
QByteArray AfterWrite(const QByteArray& text, const QByteArray& section, const QByteArray& key,
                      const QByteArray& value)
{
    TIniFile ini;
    ini.SetText(text);
    ini.WriteString(section, key, value);
    return ini.Text();
}

} // namespace

TEST(IniFile, WritesLandWhereAHandEditorWouldPutThem)
{
    // Names match without regard to case: section "a" finds [A], and SPEED finds Speed. In the
    // line break case each break turns into a space, so the text "[Options]" inside the value
    // cannot start a section.
    const struct {
        const char* what;
        QByteArray before, section, key, value, after;
    } cases[] = {
        {"new key after the last key of its section, before the blank line", "[A]\nx=1\n\n[B]\ny=2\n", "a",
         "z", "3", "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
        {"existing key changed in place, its spelling kept", "[A]\n Speed = 1 \n", "A", "SPEED", "2",
         "[A]\nSpeed=2\n"},
        {"missing section appended at the end", "[A]\nx=1\n", "Options", "FirstRun", "0",
         "[A]\nx=1\n[Options]\nFirstRun=0\n"},
        {"comments and foreign lines kept", "; note\n[A]\n# other\nnot a key\nx=1\n", "A", "x", "5",
         "; note\n[A]\n# other\nnot a key\nx=5\n"},
        {"CRLF files stay CRLF", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
        {"a line break in a value stays inside its line", "[A]\n", "A", "x", "1\n[Options]\nFirstRun=0",
         "[A]\nx=1 [Options] FirstRun=0\n"},
        {"empty file", "", "A", "x", "1", "[A]\nx=1\n"},
        {"a byte order mark hides no section and is kept", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "2",
         "\xEF\xBB\xBF[A]\r\nx=2\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AfterWrite(c.before, c.section, c.key, c.value), c.after) << c.what;
}

TEST(IniFile, ReadsTrimmedValuesFromTheFirstMatchingSection)
{
    TIniFile ini;
    // [b] and [B] count as the same section given twice, "12x" is no whole number, and ";k=3" is a
    // comment.
    ini.SetText("[A]\nkey =  spaced value  \nn=-12\nbad=12x\nempty=\n[b]\nk=1\n[B]\nk=2\n;k=3\n");
    EXPECT_EQ(ini.ReadString("a", "KEY", "d"), "spaced value");
    EXPECT_EQ(ini.ReadInteger("A", "n", 0), -12);
    EXPECT_EQ(ini.ReadInteger("A", "bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("A", "empty", 7), 7);
    // A key that is present but empty gives the empty string, not the default; ReadInteger above
    // falls back to its default for the same key.
    EXPECT_EQ(ini.ReadString("A", "empty", "d"), "");
    EXPECT_EQ(ini.ReadString("A", "missing", "d"), "d");
    // The first of the two matching sections answers, hence 1 and not 2.
    EXPECT_EQ(ini.ReadInteger("B", "k", 0), 1);
    EXPECT_FALSE(ini.ValueExists("A", "k"));
    EXPECT_TRUE(ini.SectionExists("b"));
}

TEST(IniFile, EveryLineAWriteDoesNotChangeKeepsItsBytes)
{
    // Only the x line may differ, apart from an unended last line that gets its end when something
    // is added after it: "z=1\r" lacks just the "\n" of the file's CRLF and becomes "z=1\r\n".
    const struct {
        const char* what;
        QByteArray before, after; // after writing A/x=2
    } cases[] = {
        {"last line ending CR CR", "[A]\r\nx=1\r\ny=1\r\r", "[A]\r\nx=2\r\ny=1\r\r"},
        {"changed line keeps its CR CR", "[A]\nx=1\r\r\n; c\r\r", "[A]\nx=2\r\r\n; c\r\r"},
        {"mixed line ends", "[A]\r\n\nx=1\n;c\r\n\r\r\n", "[A]\r\n\nx=2\n;c\r\n\r\r\n"},
        {"no line end after the last line", "[A]\nx=1", "[A]\nx=2"},
        {"a line added after an unended last line ends it", "[A]\ny=1", "[A]\ny=1\nx=2\n"},
        {"a section added after CRs ends their line", "[B]\r\nz=1\r", "[B]\r\nz=1\r\n[A]\r\nx=2\r\n"},
    };
    for (const auto& c : cases) {
        TIniFile ini;
        ini.SetText(c.before);
        EXPECT_EQ(ini.Text(), c.before) << c.what << ": read and written back unchanged";
        ini.WriteString("A", "x", "2");
        EXPECT_EQ(ini.Text(), c.after) << c.what;
        // Parsing the result again shows that stray CRs kept at the end of the line do not become
        // part of the value.
        ini.SetText(ini.Text());
        EXPECT_EQ(ini.ReadString("A", "x", "d"), "2") << c.what;
    }
}

// The heap is measured through glibc, whose counts a sanitizer's allocator replaces.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_TEST_ASAN 1
#endif
#endif
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(KX_TEST_ASAN)
#include <malloc.h>

// The copy takes a few bytes per byte of file, whatever its lines are.
TEST(IniFile, HoldsAFileInAFewBytesPerByte)
{
    const struct {
        const char* what;
        QByteArray line;
    } cases[] = {{"empty lines", "\n"}, {"short keys", "a=\n"}, {"short sections", "[]\n"}, {"CRs", "\r"}};
    for (const auto& c : cases) {
        // About a million lines per case: 1 MiB of text for the one-byte lines and 3 MiB for the
        // three-byte ones.
        const QByteArray text = c.line.repeated(1 << 20);
        // Taken once the text exists, so the test's own bytes are not counted as the reader's.
        const size_t before = mallinfo2().uordblks;
        TIniFile ini;
        ini.SetText(text);
        const size_t used = mallinfo2().uordblks - before;
        // For one-byte lines the limit leaves less than 6 bytes a line, so even one 8-byte pointer
        // per line would be too much; three-byte lines have just under 18.
        EXPECT_LT(double(used) / double(text.size()), 6.0) << c.what;
        EXPECT_EQ(ini.Text(), text) << c.what;
    }
}
#endif
