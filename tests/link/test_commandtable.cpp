// The indicator's command table: the texts its builders make, and that no source file of the
// program writes a mnemonic of its own (the simulator in sim/ keeps its own reading).
#include "CommandTable.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace
{

using kx::Cmd;

// The cases pin how arguments are joined: the first one follows the mnemonic, or the '?' of a
// query, directly, and a comma comes before the second. The texts carry no ';' and no address
// prefix.
TEST(CommandTable, BuildsTheWireTexts)
{
    // A byte array argument goes in as it stands, so a passcode would keep a leading zero that a
    // number would lose.
    const QByteArray passcode = "1234";
    // An empty first argument still leaves its comma, which is how Query(Cmd::MSV, "", 0) becomes
    // "MSV?,0" and not "MSV?0".
    struct Case {
        QByteArray built, expected;
    } cases[] = {
        {kx::Query(Cmd::FPL), "FPL?"},
        {kx::Command(Cmd::FPL, 6, 1), "FPL6,1"},
        {kx::Query(Cmd::MSV, "", 0), "MSV?,0"},
        {kx::Command(Cmd::COF, 12), "COF12"},
        {kx::Command(Cmd::TDD, 1), "TDD1"},
        {kx::Command(Cmd::PCD), "PCD"},
        {kx::Command(Cmd::PCD, passcode), "PCD1234"},
        {kx::Command(Cmd::LDW, -1250), "LDW-1250"},
        {kx::Command(Cmd::LIC, 2, 500), "LIC2,500"},
        {kx::Query(Cmd::LIC, 2), "LIC?2"},
        {kx::Query(Cmd::BCA, 0), "BCA?0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.built, c.expected);
}

// Only the beginning of the text counts; whatever follows the mnemonic, digits, a quote or
// nothing, does not matter.
TEST(CommandTable, FindsTheCommandThatBeginsAText)
{
    EXPECT_EQ(kx::CommandOf("LIC2,500"), Cmd::LIC);
    EXPECT_EQ(kx::CommandOf("IDN\"A\""), Cmd::IDN);
    // LIV and LIC share two letters, so the third has to decide; the bare "LI" below must
    // therefore match neither.
    EXPECT_EQ(kx::CommandOf("LIV"), Cmd::LIV);
    EXPECT_EQ(kx::CommandOf("S01;ESR?"), std::nullopt) << "an address prefix names no command";
    EXPECT_EQ(kx::CommandOf("LI"), std::nullopt);
    EXPECT_EQ(kx::CommandOf("XYZ?"), std::nullopt);
}

TEST(CommandTable, NamesEveryMnemonicOnce)
{
    QSet<QByteArray> seen;
    for (const kx::TCommandInfo& info : kx::CommandTable) {
        const QByteArray mnemonic = kx::Mnemonic(info.cmd);
        // MnemonicIn below looks at the character at + 3 to find the end of the word, so a
        // mnemonic of another length would break that check.
        EXPECT_EQ(mnemonic.size(), 3);
        for (const char c : mnemonic)
            EXPECT_TRUE(c >= 'A' && c <= 'Z') << mnemonic.constData();
        EXPECT_FALSE(seen.contains(mnemonic)) << mnemonic.constData();
        seen.insert(mnemonic);
        // An entry needs a reply shape for its command form or its query form; one with NotSent in
        // both would be a dead row.
        EXPECT_TRUE(info.command != kx::TReplyShape::NotSent || info.query != kx::TReplyShape::NotSent)
            << mnemonic.constData() << " is never sent";
    }
}

// ---------------------------------------------------------------------------------------
// No mnemonic outside the table

struct TLiteral {
    // Counted from 1, the line on which the literal opens, even when a raw string runs over
    // several lines.
    int line;
    // The text between the quotes as written in the source: escapes keep their backslash and are
    // not translated.
    QByteArray text;
};

// The string literals of a C++ source, comments left out. Character literals are skipped;
// a raw string is taken whole.
QList<TLiteral> StringLiterals(const QByteArray& source)
{
    QList<TLiteral> literals;
    int line = 1;
    const qsizetype n = source.size();
    // Each branch leaves i on the last character it used up, and the ++i here steps past it.
    for (qsizetype i = 0; i < n; ++i) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            // Stops in front of the newline, so that the next round of the outer loop counts it.
            while (i + 1 < n && source[i + 1] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            // The newlines inside the comment are counted here because the outer loop never sees
            // them; the comparison adds 0 or 1.
            for (i += 2; i + 1 < n && !(source[i] == '*' && source[i + 1] == '/'); ++i)
                line += source[i] == '\n';
            // The loop stops on the '*' of the closing pair; this moves on to its '/'.
            ++i;
        } else if (c == 'R' && i + 1 < n && source[i + 1] == '"') {
            // The delimiter stands between the quote and the '('; it may be empty.
            const qsizetype open = source.indexOf('(', i + 2);
            if (open < 0)
                break;
            // For R"x(BCA?1)x" the delimiter is x, so the end searched for is )x" and a plain
            // quote or ')' inside the text does not close it.
            const QByteArray end = ')' + source.mid(i + 2, open - i - 2) + '"';
            qsizetype close = source.indexOf(end, open + 1);
            // Without an end the text runs to the end of the source, and i then lies past n, which
            // ends the scan.
            if (close < 0)
                close = n;
            // Must come before the newlines of the raw string are added, or the literal would be
            // reported at its last line.
            literals.append({line, source.mid(open + 1, close - open - 1)});
            line += static_cast<int>(source.mid(i, close - i).count('\n'));
            i = close + end.size() - 1;
        } else if (c == '"' || c == '\'') {
            QByteArray text;
            // Character literals go through the same loop, so that the quote in '"' does not open
            // a string.
            for (++i; i < n && source[i] != c && source[i] != '\n'; ++i) {
                // Takes the backslash here and the character after it below, so an escaped quote
                // cannot end the literal.
                if (source[i] == '\\' && i + 1 < n)
                    text += source[i++];
                text += source[i];
            }
            if (c == '"')
                literals.append({line, text});
        }
    }
    return literals;
}

// ASCII letters only. Digits, '?' and '_' are not letters, so they may touch a mnemonic without
// hiding it.
bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first mnemonic of the table that stands as a word of its own in the text: "MSV?,0;" and
// "the COF12 format" hold one, "RBTcp" and "ETHERNET" do not.
QByteArray MnemonicIn(const QByteArray& text)
{
    for (const kx::TCommandInfo& info : kx::CommandTable) {
        // An occurrence inside a longer word does not end the search: in "XMSV MSV?" the one at 1
        // is refused for the X before it, and the one at 5 is found. The table's order decides
        // which mnemonic is returned, not the position in the text.
        for (qsizetype at = text.indexOf(info.mnemonic); at >= 0; at = text.indexOf(info.mnemonic, at + 1)) {
            const bool before = at > 0 && IsLetter(text[at - 1]);
            const bool after = at + 3 < text.size() && IsLetter(text[at + 3]);
            if (!before && !after)
                return info.mnemonic;
        }
    }
    // Empty stands for "none"; the callers test it with isEmpty().
    return {};
}

TEST(CommandTable, FindsMnemonicsInLiteralsOnly)
{
    const QByteArray source = "// FPL? in a comment\n"
                              "/* ESR? and\n TDD1 */\n"
                              "const char a = '\"'; f(\"RBTcp\", \"ETHERNET\");\n"
                              "send(\"MSV?,0;\"); // STP\n"
                              "text(\"a \\\"quoted\\\" COF12 here\");\n"
                              "raw(R\"x(BCA?1)x\");\n";
    QList<QByteArray> found;
    QList<int> lines;
    for (const TLiteral& literal : StringLiterals(source)) {
        const QByteArray mnemonic = MnemonicIn(literal.text);
        if (!mnemonic.isEmpty()) {
            found.append(mnemonic);
            lines.append(literal.line);
        }
    }
    EXPECT_EQ(found, (QList<QByteArray>{"MSV", "COF", "BCA"}));
    EXPECT_EQ(lines, (QList<int>{5, 6, 7}));
}

TEST(CommandTable, NoSourceOutsideTheTableWritesAMnemonic)
{
    const QString root = QStringLiteral(KX_SOURCE_DIR "/src");
    // Compared as whole path strings, so these must be spelled the way the iterator builds its
    // paths, starting with root.
    const QSet<QString> table = {root + QStringLiteral("/link/CommandTable.h"),
                                 root + QStringLiteral("/link/CommandTable.cpp")};
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int scanned = 0;
    QStringList offenders;
    while (files.hasNext()) {
        const QString path = files.next();
        if (table.contains(path))
            continue;
        QFile file(path);
        // An unreadable file ends the test at once, since skipping it could hide a mnemonic.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++scanned;
        for (const TLiteral& literal : StringLiterals(file.readAll())) {
            const QByteArray mnemonic = MnemonicIn(literal.text);
            if (!mnemonic.isEmpty())
                offenders << QStringLiteral("%1:%2: \"%3\" (use kx::Cmd::%4)")
                                 .arg(path.mid(root.size() + 1))
                                 .arg(literal.line)
                                 .arg(QString::fromLatin1(literal.text), QString::fromLatin1(mnemonic));
        }
    }
    // An empty or wrong directory would give no offenders and pass, so at least 51 files must have
    // been read.
    EXPECT_GT(scanned, 50) << "the sources were not found under " << root.toStdString();
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join('\n').toStdString();
}

} // namespace
