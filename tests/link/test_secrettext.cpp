// The passcode is masked wherever a sent command is shown or logged, and sent as typed.
#include "CommandLink.h"
#include "LinkPeers.h"
#include "SecretText.h"

#include <gtest/gtest.h>

namespace
{

// Each digit becomes one star, so the length stays visible. The mask has to find the command
// behind an address prefix or an STX as well as at the start, and leaves the terminator alone.
TEST(SecretText, MasksThePasscodeDigitsOnly)
{
    struct Case {
        QByteArray in, out;
    } cases[] = {
        {"PCD1234", "PCD****"},
        {"PCD1234;", "PCD****;"},
        {"PCD", "PCD"},
        {"PCD?", "PCD?"},
        {"\x02PCD42\x03", "\x02PCD**\x03"},
        {"S01;PCD987654;", "S01;PCD******;"},
        {"IDN\"XPCD12\"", "IDN\"XPCD12\""}, // inside a text, not a command
        {"BUZ1", "BUZ1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MaskPasscode(c.in), c.out) << c.in.constData();
}

TEST(SecretText, SendCommandShowsAndLogsItMasked)
{
    TCommandLink link;
    auto transport = std::make_unique<linktest::FakeTransport>();
    // The link takes ownership of the transport; this pointer is kept to read what was written.
    linktest::FakeTransport* fake = transport.get();
    link.InstallTransport(std::move(transport));
    QList<QByteArray> status, terminal, traffic;
    // Other panels may carry texts of their own; the sent command is looked for in panel 0.
    QObject::connect(&link, &TCommandLink::StatusText, &link, [&](int panel, const QByteArray& text) {
        if (panel == 0)
            status << text;
    });
    QObject::connect(&link, &TCommandLink::TerminalLine, &link,
                     [&](const QByteArray& line) { terminal << line; });
    QObject::connect(&link, &TCommandLink::Traffic, &link,
                     [&](const QByteArray& dir, const QByteArray& data) { traffic << dir + ":" + data; });
    link.SendCommand("PCD1234");
    // The wire gets the real digits, while the three signals below carry stars. The status text
    // lacks the ';' that the terminal and traffic lines show.
    EXPECT_EQ(fake->written, QList<QByteArray>{"PCD1234;"});
    EXPECT_EQ(status, QList<QByteArray>{"PCD****"});
    EXPECT_EQ(terminal, QList<QByteArray>{">>>PCD****;"});
    EXPECT_EQ(traffic, QList<QByteArray>{"out:PCD****;"});
}

} // namespace
