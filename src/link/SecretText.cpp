/*
 * Masks the passcode in a copy of the text, so "PCD1234;" becomes "PCD****;" with its length
 * unchanged.
 */
#include "SecretText.h"

#include "CommandTable.h"

#include <string>

namespace
{

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsCommand(const QByteArray& text, qsizetype at)
{
    // Without this check, letters that merely end in the mnemonic, as in "XPCD12", would be masked
    // too.
    return at == 0 || text[at - 1] == ';' || text[at - 1] == '\x02';
}

} // namespace

QByteArray MaskPasscode(const QByteArray& text)
{
    constexpr const char* passcode = kx::MnemonicOf(kx::Cmd::PCD);
    QByteArray out = text;
    qsizetype at = 0;
    while ((at = out.indexOf(passcode, at)) >= 0) {
        qsizetype digit = at + qsizetype(std::char_traits<char>::length(passcode));
        if (StartsCommand(out, at))
            for (; digit < out.size() && IsDigit(out[digit]); ++digit)
                out[digit] = '*';
        // Moving past the mnemonic makes the search advance even without digits.
        at = digit;
    }
    return out;
}
