// The receive path: bytes split at points taken from the input, handed to the command link in
// every link mode, with every reply sink and the terminal and status hooks bound.
#include "CommandLink.h"
#include "FuzzSupport.h"

// Hands one input to a fresh TCommandLink in several ReceiveData calls, so replies can break at
// places the fuzzer picks. Leading bytes choose the link mode, the poll kind and the cuts; the
// rest is the received stream. One shared lambda holds each reply from DisplayData and ModeReply
// to the length cap.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::initApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kxfuzz::Input input(data, size);
    TCommandLink link;
    link.SetLinkMode(static_cast<TLinkMode>(input.take() % TCommandLink::ModeCount));
    link.PollSent(static_cast<TPollKind>(input.take() % (pkMode + 1)));
    const int splits = input.take() % 8;
    qsizetype handed = 0;
    const auto count = [&handed](TLinkMode, const QByteArray& reply) {
        kxfuzz::require(reply.size() <= TCommandLink::MaxReplyLength, "reply within the cap");
        ++handed;
    };
    QObject::connect(&link, &TCommandLink::DisplayData, &link, count);
    QObject::connect(&link, &TCommandLink::ModeReply, &link, count);
    QObject::connect(&link, &TCommandLink::StatusText, &link, [](int, const QByteArray&) {});
    QObject::connect(&link, &TCommandLink::TerminalLine, &link, [](const QByteArray&) {});
    QObject::connect(&link, &TCommandLink::Traffic, &link, [](const QByteArray&, const QByteArray&) {});
    QObject::connect(&link, &TCommandLink::LogMessage, &link, [](const QByteArray&) {});
    std::vector<qsizetype> cuts;
    // Taken before rest(), so the cut bytes are not part of the stream.
    for (int i = 0; i < splits; ++i)
        cuts.push_back(input.take());
    const QByteArray bytes = input.rest();
    qsizetype at = 0;
    for (qsizetype cut : cuts) {
        // Cuts are lengths, not offsets: with 50 bytes left, a cut of 200 is trimmed to 50, and
        // later calls receive empty arrays.
        const qsizetype length = std::min(cut, bytes.size() - at);
        link.ReceiveData(bytes.mid(at, length));
        at += length;
    }
    link.ReceiveData(bytes.mid(at));
    kxfuzz::require(link.RxLine().size() <= TCommandLink::MaxReplyLength, "collected reply within the cap");
    return 0;
}
