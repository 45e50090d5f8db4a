/*
 * Holds the table of settings and finds entries in it by mnemonic and index. Small helpers
 * describe single fields and whole entries, and buildTable() combines them on the first call of
 * entries(). find() and knows() scan that one table. isBuildGroup() answers from a list of its
 * own, which has to be kept in step with the table's build flags.
 */
#include "Vocabulary.h"

namespace kxsim
{

namespace
{

// The factory value is text even for a number, because FieldSpec stores it as bytes for every
// kind. Nothing here checks it against min and max. Where a note on the rows says "+1" or "+7",
// the range starts at that number: data bits are 7 or 8, not 0 or 1.
FieldSpec num(qint32 min, qint32 max, const char* factory)
{
    return {FieldKind::Int, min, max, factory};
}

// The bounds are lengths, not values. Without the last two arguments the field starts empty and
// can be written.
FieldSpec text(int minLen, int maxLen, const char* factory = "", FieldAccess access = FieldAccess::ReadWrite)
{
    return {FieldKind::Text, minLen, maxLen, factory, access};
}

// Keeps a place in the field order, so that the fields after it stay at their positions.
FieldSpec empty()
{
    return {FieldKind::Empty, 0, 0, ""};
}

// The index bounds of -1 make indexed() false, and find() then accepts whatever index it is given.
VocabularyEntry plain(const char* mnemonic, bool build, std::vector<FieldSpec> fields)
{
    return {mnemonic, -1, -1, false, build, std::move(fields)};
}

// Both bounds are inclusive and may start at 0, as for LBT and RBT, which is why "not indexed" is
// marked by -1 and not by 0.
VocabularyEntry indexed(const char* mnemonic, int lo, int hi, bool indexInReply, bool build,
                        std::vector<FieldSpec> fields)
{
    return {mnemonic, lo, hi, indexInReply, build, std::move(fields)};
}

std::vector<FieldSpec> serialPort()
{
    // use, baud +1, parity, data bits +7, stop bits +1, termination, DTR, hardware
    return {num(0, 7, "0"), num(1, 10, "6"), num(0, 2, "0"), num(7, 8, "8"),
            num(1, 2, "1"), num(0, 1, "0"),  num(0, 1, "1"), num(0, 1, "1")};
}

// full scale, decimal point, count-by +1, high resolution, additive tare limit
std::vector<FieldSpec> rangeFields(const char* fullScale, const char* countBy)
{
    return {num(0, 999999, fullScale), num(0, 5, "0"), num(1, 7, countBy), num(0, 1, "0"),
            num(0, 999999, "0")};
}

std::vector<FieldSpec> networkPort(const char* port)
{
    // Eight empty fields, as many as serialPort() has, put the port in the ninth place after the
    // index. BDX 5 and 6 therefore have nine fields where BDX 1 to 4 have eight.
    std::vector<FieldSpec> f(8, empty());
    f.push_back(num(0, 65535, port));
    return f;
}

// The order of the fields within an entry is their order in the command. A mnemonic gets several
// rows when its index changes the shape (BDX) or the factory values (IAD: full scale 4000 for
// index 1, 6000 for index 2).
std::vector<VocabularyEntry> buildTable()
{
    const FieldSpec ip = text(7, 15, "0.0.0.0");
    return {
        plain("IDN", false,
              {text(0, 10, "KX7300"), text(1, 10, "", FieldAccess::ReplyOnly),
               text(1, 6, "", FieldAccess::ReplyOnly)}),
        plain("ADR", false, {num(0, 31, "1")}),
        indexed("IAD", 1, 1, true, true, rangeFields("4000", "1")),
        indexed("IAD", 2, 2, true, true, rangeFields("6000", "2")),
        plain("WMD", true, {num(1, 4, "1"), num(0, 1, "0")}),
        plain("ENU", true, {num(0, 4, "2")}),
        plain("ICR", true, {num(10, 100, "50")}),
        indexed("LBT", 0, 4, false, true, {num(0, 2, "1")}),
        plain("MTD", true, {num(0, 12, "1")}),
        // auto zero, zero tracking, zero range +1, zero band
        plain("ZST", true, {num(0, 1, "0"), num(0, 12, "0"), num(1, 4, "4"), num(0, 999999, "0")}),
        plain("CWT", true, {num(0, 999999, "3000")}),
        plain("ASF", false, {num(0, 14, "0"), num(0, 2, "0")}),
        plain("ETH", false,
              {num(0, 1, "1"), ip, text(7, 15, "255.255.255.0"), ip, ip, ip,
               text(7, 23, "", FieldAccess::Fixed), text(0, 64, "")}),
        plain("BUZ", false, {num(0, 1, "0")}),
        indexed("BDX", 1, 4, true, false, serialPort()),
        indexed("BDX", 5, 5, true, false, networkPort("2222")),
        indexed("BDX", 6, 6, true, false, networkPort("2223")),
        plain("PFT", false, {text(0, 100)}),
        indexed("PST", 1, 6, false, false, {text(0, 30)}),
        // field 0 is empty; print mode +1, auto type +1, columns, rows, auto source +1
        plain("PRS", false,
              {empty(), num(1, 8, "1"), num(1, 6, "1"), num(0, 20, "0"), num(0, 10, "0"), num(1, 4, "1")}),
        plain("AFT", false, {text(0, 20)}),
        indexed("RBT", 0, 8, false, false, {num(0, 21, "0")}),
        // type, source +1, direction +1, target, in-flight, hysteresis, logic +1, lock, alarm
        // (alarm 4, Flash Display, is taken and reported although the viewer reads back only 0 to 3)
        indexed("LIV", 1, 8, true, false,
                {num(0, 50, "0"), num(1, 2, "1"), num(1, 2, "1"), num(-99999, 999999, "0"),
                 num(0, 999999, "0"), num(0, 999999, "0"), num(1, 2, "1"), num(0, 1, "0"), num(0, 4, "0")}),
    };
}

} // namespace

const std::vector<VocabularyEntry>& Vocabulary::entries()
{
    // Built once and never changed afterwards, so the pointers find() returns stay valid until the
    // program ends.
    static const std::vector<VocabularyEntry> table = buildTable();
    return table;
}

const VocabularyEntry* Vocabulary::find(const QByteArray& mnemonic, int index)
{
    for (const VocabularyEntry& e : entries()) {
        if (e.mnemonic != mnemonic)
            continue;
        // A row whose index range does not fit is passed over, not taken as the end of the search:
        // BDX 5 skips the row for 1 to 4 and matches the next. BDX 7 matches no row and gives
        // nullptr. The first match wins, so rows of one mnemonic must not overlap.
        if (!e.indexed() || (index >= e.indexMin && index <= e.indexMax))
            return &e;
    }
    return nullptr;
}

// Ignores the index, so a caller can tell an unknown mnemonic from a known one with a wrong index:
// BDX 7 is known here although find() gives nullptr.
bool Vocabulary::knows(const QByteArray& mnemonic)
{
    for (const VocabularyEntry& e : entries())
        if (e.mnemonic == mnemonic)
            return true;
    return false;
}

bool Vocabulary::isBuildGroup(const QByteArray& mnemonic)
{
    // The mnemonics of the rows whose build flag is true, needed where only the mnemonic is at
    // hand.
    static const QList<QByteArray> group = {"CWT", "ENU", "IAD", "ICR", "LBT", "MTD", "WMD", "ZST"};
    return group.contains(mnemonic);
}

} // namespace kxsim
