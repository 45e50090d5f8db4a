// The settings pages: a record shown and taken back comes back unchanged, and the boxes,
// lists and tabs behave as a technician relies on.
#include "OpenBoxDialogs.h"
#include "Printers.h"
#include "RecordTestUtil.h"
#include "ScriptedDialogs.h"
#include "SetpointTabs.h"
#include "SettingsEditor.h"
#include "SettingsLists.h"
#include "SettingsRecord.h"
#include "TestUtil.h"
#include "ViewerError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// Inherits the seeding constructor, and every draw comes from the one generator in the base class,
// so a failure reported as "record 17" can be reached again with the same seed. Adding, removing
// or reordering a draw in Make changes the values drawn after it, in this record and in the later
// ones.
class RandomRecord : public RandomValues
{
public:
    using RandomValues::RandomValues;

    // Everything the pages show, within what they can hold, including list values beyond
    // the lists' entries (setpoint types to 50, key functions to 21, port uses to 7, auto
    // types to 5); the rest random too, so a second record shows what is left alone.
    TdataM90 Make()
    {
        TdataM90 r;
        r.DecimalPoint = Int(0, 5), r.WeighMode = Int(0, 3), r.Units = Int(0, 4);
        r.HighResolution = Int(0, 1), r.AddTareLimit = Int(0, 999999);
        r.DirectZero = Int(-32000, 32000), r.DirectSpan = Int(-32000, 32000);
        r.FullScale1 = Int(0, 999999), r.FullScale2 = Int(0, 999999);
        r.Resolution1 = Int(0, 6), r.Resolution2 = Int(0, 6);
        // Drawn from the list's own entries, because a filter value outside the list is replaced
        // by 50 when the pages are taken and could not come back unchanged.
        r.SyncFilter = SettingsLists::SyncFilterValues()[Int(0, 8)];
        r.OperatingMode = Int(0, 1), r.Average = Int(0, 14), r.AntiJitter = Int(0, 2);
        r.Motion = Int(0, 12), r.ZeroTracking = Int(0, 12), r.ZeroRange = Int(0, 3), r.AutoZero = Int(0, 1);
        r.ZeroBand = Int(0, 999999);
        // The fifth key takes only modes 0 and 1, the other four also 2.
        for (int key = 0; key < 5; ++key)
            r.KeyModes[key] = Int(0, key == 4 ? 1 : 2);
        for (qint32& function : r.KeyFunctions)
            function = Int(0, 21);
        r.UnitName = Text(0, 15), r.NetworkAddress = Int(0, 31), r.EthDhcp = Int(0, 1);
        for (QByteArray* address : {&r.EthAddress, &r.EthMask, &r.EthGateway, &r.EthDns1, &r.EthDns2})
            *address = Address();
        // The MAC address is free text here because TakeSettings leaves it alone. The four IP
        // addresses the pages do take must be real dotted quads, since each part goes through a
        // box of its own.
        r.EthMac = Text(7, 23), r.EthHostname = Text(0, 64);
        r.Serial5Port = Int(0, 65535), r.Serial6Port = Int(0, 65535), r.Buzzer = Int(0, 1);
        r.PrintMode = Int(0, 7), r.PrintRows = Int(0, 10), r.PrintColumns = Int(0, 20);
        for (QByteArray& line : r.HeaderLines)
            line = Text(0, 30);
        r.PrintFormat = Text(0, 100), r.AutoType = Int(0, 5), r.AutoSource = Int(0, 3),
        r.AutoFormat = Text(0, 80);
        for (TSerialPortSettings& p : r.SerialPorts)
            p = {Int(0, 7), Int(0, 9), Int(0, 2), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 1)};
        for (TSetpointSettings& s : r.Setpoints)
            s = {Int(0, 50), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 1), Int(0, 4)};
        for (TSetpointValues& v : r.SetpointValues)
            v = {Int(0, 999999), Int(0, 999999), Int(-99999, 999999)};
        r.CalWeight = Int(0, 999999), r.UnitSerial = Text(1, 10), r.UnitVersion = Text(1, 6);
        for (int i = 0; i < 5; ++i)
            r.LinPercent[i] = Int(-150, 150), r.LinWeight[i] = Int(-99999, 999999);
        // Ports 0 to 3 are the serial tabs. Values 4 to 6 match none of them, so some records
        // leave the lists of all four tabs enabled.
        r.SetProtectedPort(Int(0, 6));
        return r;
    }

private:
    QByteArray Address()
    {
        // Plain decimal parts without leading zeros, so an address that is split into four boxes
        // and joined again can equal the original byte for byte.
        return QByteArray::number(Int(0, 255)) + '.' + QByteArray::number(Int(0, 255)) + '.' +
               QByteArray::number(Int(0, 255)) + '.' + QByteArray::number(Int(0, 255));
    }
};

// What TakeSettings carries from the pages into the record, with the shown setpoint.
void CopyTakenFields(const TdataM90& from, TdataM90& to, int setpoint)
{
    // Whatever is not copied here is expected to keep the receiving record's own value: EthDns2,
    // EthMac, the serial ports, the calibration weight, the linearisation points, the unit's
    // serial and version, the protected port and the setpoints that are not shown. When
    // TakeSettings starts or stops carrying a field, this list must follow, or the round trip test
    // fails.
    to.DecimalPoint = from.DecimalPoint, to.WeighMode = from.WeighMode, to.Units = from.Units;
    to.HighResolution = from.HighResolution, to.AddTareLimit = from.AddTareLimit;
    to.DirectZero = from.DirectZero, to.DirectSpan = from.DirectSpan;
    to.FullScale1 = from.FullScale1, to.FullScale2 = from.FullScale2;
    to.Resolution1 = from.Resolution1, to.Resolution2 = from.Resolution2, to.SyncFilter = from.SyncFilter;
    to.OperatingMode = from.OperatingMode, to.Average = from.Average, to.AntiJitter = from.AntiJitter;
    to.Motion = from.Motion, to.ZeroTracking = from.ZeroTracking, to.ZeroRange = from.ZeroRange;
    to.AutoZero = from.AutoZero, to.ZeroBand = from.ZeroBand;
    to.KeyModes = from.KeyModes, to.KeyFunctions = from.KeyFunctions;
    to.UnitName = from.UnitName, to.NetworkAddress = from.NetworkAddress, to.EthDhcp = from.EthDhcp;
    to.EthAddress = from.EthAddress, to.EthMask = from.EthMask, to.EthGateway = from.EthGateway;
    to.EthDns1 = from.EthDns1, to.EthHostname = from.EthHostname;
    to.Serial5Port = from.Serial5Port, to.Serial6Port = from.Serial6Port, to.Buzzer = from.Buzzer;
    to.PrintMode = from.PrintMode, to.PrintRows = from.PrintRows, to.PrintColumns = from.PrintColumns;
    to.HeaderLines = from.HeaderLines, to.PrintFormat = from.PrintFormat;
    to.AutoType = from.AutoType, to.AutoSource = from.AutoSource, to.AutoFormat = from.AutoFormat;
    to.Setpoints[setpoint] = from.Setpoints[setpoint];
    to.SetpointValues[setpoint] = from.SetpointValues[setpoint];
}

// The Calibration page's controls that the editor fills when they are attached.
QWidget* CalibrationControls()
{
    // The page has no parent, so the caller owns it; the boxes, labels and list become its
    // children through the layout. The object names matter, as the tests look the controls up by
    // them.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (const char* name : {"EdtCalWeight", "edtCalDirectZero", "edtCalDirectSpan"}) {
        auto* box = new QLineEdit;
        box->setObjectName(QLatin1String(name));
        layout->addWidget(box);
    }
    for (const char* name : {"lblCalWeightUnits", "LblLCalWeightUnits"}) {
        auto* label = new QLabel;
        label->setObjectName(QLatin1String(name));
        layout->addWidget(label);
    }
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("LBxLCal"));
    layout->addWidget(list);
    return page;
}

// The tests change `record` directly and call ShowSettings to fill the pages, or work the controls
// and read `record` after a take. The editor works on this same object, so assigning a whole new
// record is seen by it without constructing it again.
class SettingsEditorTest : public ::testing::Test
{
protected:
    // Members are built in the order they are declared, not in the order written here: `dialogs`
    // comes first, and `record` exists before the editor that is given it. Keep that order when
    // adding members.
    SettingsEditorTest() : editor(record), calibration(CalibrationControls())
    {
        editor.AttachControls(calibration.get());
        editor.ApplyDecimalSeparator('.');
        // Drops whatever was shown during set-up, so that a test sees only the messages it causes
        // itself.
        dialogs.clear();
    }

    // Looks in the editor first and then on the separate Calibration page, so tests need not know
    // where a control lives. A wrong name or type fails the test with the name, but null is still
    // returned and the caller goes on to use it.
    template <class T> T* Get(const char* name)
    {
        T* control = editor.findChild<T*>(QLatin1String(name));
        if (!control)
            control = calibration->findChild<T*>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    QString Text(const char* box) { return Get<QLineEdit>(box)->text(); }
    // Sets the text without any key events, so it can put in text such as "x" or "abc" whatever a
    // box does with typed keys. Tests of the key filters use QTest::keyClicks instead.
    void Type(const char* box, const QString& text) { Get<QLineEdit>(box)->setText(text); }
    // Changing a combo box's index from code does not emit `activated`, which Qt keeps for a
    // user's choice. It is emitted by hand so that the handlers run as if the entry had been
    // picked.
    void Choose(const char* list, int index)
    {
        auto* combo = Get<QComboBox>(list);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Error boxes only; `dialogs.texts()` without an argument is used where the kind of box does
    // not matter.
    QStringList Errors() { return dialogs.texts(kxtest::ScriptedDialogs::Shown::Error); }

    kxtest::ScriptedDialogs dialogs;
    TdataM90 record;
    TSettingsEditor editor;
    std::unique_ptr<QWidget> calibration;
};

// Each round fills the pages from one random record, swaps a second one in underneath and takes
// the pages. Fields the pages carry must then hold the first record's values and the rest the
// second's, so a field that is wrongly skipped and one that is wrongly overwritten both show up.
TEST_F(SettingsEditorTest, RandomRecordsComeBackFromThePages)
{
    RandomRecord random(7300);
    for (int i = 0; i < 60; ++i) {
        const TdataM90 shown = random.Make();
        const TdataM90 stale = random.Make();
        record = shown;
        // The 60 rounds visit setpoints 0 to 7 in turn, each at least seven times. The tab is
        // chosen before ShowSettings, so the boxes are filled for the setpoint that
        // CopyTakenFields expects.
        const int setpoint = i % 8;
        editor.CtrlSetpoint->setCurrentIndex(setpoint);
        editor.ShowSettings(false);
        // Every serial tab shows its port; with the protected port's lists locked the other
        // ports' lists are written at once.
        for (int port = 0; port < 4; ++port) {
            editor.tcSerial->setCurrentIndex(port);
            ASSERT_EQ(Get<QComboBox>("cbSerialUse")->isEnabled(), port != shown.ProtectedPort());
            editor.cbSerialChange();
        }
        // This also discards anything the serial tabs wrote at once into the first record, which
        // is why the expected serial ports are those of `stale`.
        record = stale;
        editor.TakeSettings();

        TdataM90 expected = stale;
        CopyTakenFields(shown, expected, setpoint);
        // The command lists are compared first because a mismatch then prints the differing lines;
        // the plain comparison below can only say that the records differ.
        ASSERT_EQ(Differences(record.GetCommands(), expected.GetCommands()), "") << "record " << i;
        ASSERT_TRUE(record == expected) << "record " << i;
    }
}

// A record may hold a number that a list has no entry for. It is shown as an entry "(value N)" and
// must come back as N, not as the position of that entry or as a listed value.
TEST_F(SettingsEditorTest, ValuesBeyondTheListsAreNamedAndKept)
{
    record.Setpoints[1].Type = 9;
    record.Setpoints[2].Type = 1;
    record.KeyFunctions[3] = 21;
    record.SerialPorts[1].Use = 7;
    record.AutoType = 5;
    editor.ShowSettings(false);
    EXPECT_EQ(Get<QComboBox>("CBxRem3")->currentText(), "(value 21)");
    EXPECT_EQ(Get<QComboBox>("CBxAType")->currentText(), "(value 5)");

    // Setpoint 1 holds the unlisted type 9 and setpoint 2 the listed type 1, so moving from one to
    // the other shows that the extra entry is removed again and does not pile up in the shared
    // list.
    editor.CtrlSetpoint->setCurrentIndex(1);
    EXPECT_EQ(Get<QComboBox>("CBxSetpType")->currentText(), "(value 9)");
    editor.CtrlSetpoint->setCurrentIndex(2);
    EXPECT_EQ(Get<QComboBox>("CBxSetpType")->currentText(), "Active");
    EXPECT_EQ(Get<QComboBox>("CBxSetpType")->count(), SettingsLists::SetpointType().size())
        << "the other setpoint's own entry is gone";

    editor.tcSerial->setCurrentIndex(1);
    EXPECT_EQ(Get<QComboBox>("cbSerialUse")->currentText(), "(value 7)");
    // A choice in a serial list is stored at once, without TakeSettings. The unlisted use 7 must
    // survive when only the baud rate of the same port is changed.
    Choose("cbBaud", 3);
    EXPECT_EQ(record.SerialPorts[1].Use, 7);
    EXPECT_EQ(record.SerialPorts[1].Baud, 3);

    editor.TakeSettings();
    EXPECT_EQ(record.KeyFunctions[3], 21);
    EXPECT_EQ(record.AutoType, 5);
    EXPECT_EQ(record.Setpoints[1].Type, 9);
    EXPECT_EQ(SettingsLists::EntryName(SettingsLists::AutoType(), 5), "(value 5)");
    EXPECT_EQ(SettingsLists::EntryName(SettingsLists::AutoType(), 4), "Custom");
}

TEST_F(SettingsEditorTest, SyncFilterOutsideTheListShowsAndTakes50)
{
    // The record's 12 stands for the entry shown as "12.5", so this value is in the list and
    // survives the take. The 40 below has no entry, and the list falls back to 50.
    record.SyncFilter = 12;
    editor.ShowSettings(false);
    EXPECT_EQ(Get<QComboBox>("cbxFilter")->currentText(), "12.5");
    editor.TakeSettings();
    EXPECT_EQ(record.SyncFilter, 12);

    record.SyncFilter = 40;
    editor.ShowSettings(false);
    EXPECT_EQ(Get<QComboBox>("cbxFilter")->currentText(), "50");
    // Turning the pages without an edit leaves the record as it is ...
    editor.PgCSettings->setCurrentIndex(TSettingsEditor::spOption);
    EXPECT_EQ(record.SyncFilter, 40);
    // ... taking them stores what they show.
    editor.TakeSettings();
    EXPECT_EQ(record.SyncFilter, 50);
}

TEST_F(SettingsEditorTest, PagesAreTakenOnTurningOnlyWhenEdited)
{
    editor.ShowSettings(false);
    EXPECT_FALSE(editor.Edited());
    QTest::keyClicks(Get<QLineEdit>("EdtZband"), "25");
    EXPECT_TRUE(editor.Edited());
    editor.PgCSettings->setCurrentIndex(TSettingsEditor::spSpecial);
    EXPECT_EQ(record.ZeroBand, 25);
    // Taking the pages clears the mark, so turning on without another edit has nothing to take.
    EXPECT_FALSE(editor.Edited());
}

// One box, what is typed into it and what leaving it must show. `places` goes into the record's
// decimal point before the pages are shown, and the limits move with it: the full scale limits
// read 1.00 to 9999.99 with two places, the span weight limits 1.0 to 99999.9 with one.
struct RangeCase {
    const char* name;
    const char* box;
    int places;
    const char* typed;
    const char* shown;
    const char* message; // empty: in range
};

// GoogleTest finds this by the argument's type and uses it in failure messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name << ": " << c.typed << " in " << c.box;
}

class RangeTest : public SettingsEditorTest, public ::testing::WithParamInterface<RangeCase>
{
};

// The same exit handler serves every box in the table and is told which one was left. The text is
// brought to the set number of places even when it is out of range: "0.5" becomes "0.50" and
// raises the message, and the value is not pulled back to the limit.
TEST_P(RangeTest, LeavingABoxNormalisesAndChecksItsLimits)
{
    const RangeCase& c = GetParam();
    record.DecimalPoint = c.places;
    editor.ShowSettings(false);
    auto* box = Get<QLineEdit>(c.box);
    box->setText(QLatin1String(c.typed));
    editor.EdtFS1Exit(box);
    EXPECT_EQ(box->text(), c.shown);
    EXPECT_EQ(Errors(), *c.message ? QStringList{c.message} : QStringList{});
}

// The last argument builds the test names from `name`, so each name must be unique and may contain
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Boxes, RangeTest,
                         ::testing::Values(RangeCase{"FullScaleInRange", "EdtFS1", 2, "12.5", "12.50", ""},
                                           RangeCase{"FullScaleBelow", "EdtFS1", 2, "0.5", "0.50",
                                                     "Out of Range: (1.00 to 9999.99)"},
                                           RangeCase{"TargetBelow", "EdtTarget", 0, "-100000", "-100000",
                                                     "Out of Range: (-99999 to 999999)"},
                                           RangeCase{"TargetLowest", "EdtTarget", 0, "-99999", "-99999", ""},
                                           RangeCase{"SpanWeightBelow", "EdtCalWeight", 1, "0.9", "0.9",
                                                     "Out of Range: (1.0 to 99999.9)"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The upper limit depends on the weigh mode: the first full scale, 4000, in Single and the second,
// 6000, in Dual Range.
TEST_F(SettingsEditorTest, AdditiveTareIsCheckedAgainstTheLastRangesFullScale)
{
    editor.ShowSettings(false); // Single, full scales 4000 and 6000
    Type("edtAddTare", "5000");
    editor.edtAddTareExit();
    EXPECT_EQ(Errors(), QStringList{"Out of Range: (0 to 4000)"});

    dialogs.clear();
    Choose("CBxWeighMode", 1); // Dual Range
    // This exit must raise nothing. The single message expected below belongs to the -1, so a
    // check still made against 4000 would show up as a second entry or a wrong limit.
    editor.edtAddTareExit();
    Type("edtAddTare", "-1");
    editor.edtAddTareExit();
    EXPECT_EQ(Errors(), QStringList{"Out of Range: (0 to 6000)"});
}

TEST_F(SettingsEditorTest, NumericBoxesFilterKeysAndNormaliseOnEnter)
{
    record.DecimalPoint = 2;
    editor.ShowSettings(false);
    auto* box = Get<QLineEdit>("EdtFS1");
    box->clear();
    QTest::keyClicks(box, "1x2a.5");
    // The letters are dropped as they are typed. The missing second decimal is added only by
    // Return, which gives "12.50" for two places.
    EXPECT_EQ(box->text(), "12.5");
    for (const char c : {'5', '.', '-', 'E'}) // shortcuts, never text
        for (const Qt::KeyboardModifier held : {Qt::AltModifier, Qt::ControlModifier})
            QTest::keyClick(box, c, held);
    EXPECT_EQ(box->text(), "12.5");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(box->text(), "12.50");

    auto* rows = Get<QLineEdit>("EDtRows");
    rows->clear();
    QTest::keyClicks(rows, "7.");
    // Enter on the keypad is a different key from Return in Qt, so the two boxes between them
    // cover both.
    QTest::keyClick(rows, Qt::Key_Enter);
    EXPECT_EQ(rows->text(), "7");
}

// A double quote would close the quoted text and a semicolon the command, so neither can be typed.
// The filter acts on keys only: text that comes from the record is shown and taken back whole, as
// the second half checks with "x;y".
TEST_F(SettingsEditorTest, QuotedTextBoxesRefuseWhatWouldEndTheirCommand)
{
    for (const char* name : {"EdtID", "EdtPFmt", "EdtAFmt", "edtEthHostname"}) {
        auto* box = Get<QLineEdit>(name);
        box->clear();
        QTest::keyClicks(box, "a\"b;c");
        EXPECT_EQ(box->text(), "abc") << name;
    }
    auto* memo = Get<QPlainTextEdit>("MemoHeader");
    memo->clear();
    QTest::keyClicks(memo, "x\"y;z");
    EXPECT_EQ(memo->toPlainText(), "xyz");

    // A name read with a ';' shows it, stays editable, and goes back to the record as it was.
    record.UnitName = "x;y";
    editor.ShowSettings(false);
    auto* name = Get<QLineEdit>("EdtID");
    EXPECT_EQ(name->text(), "x;y");
    // Moves the cursor to the end without selecting, so the typed characters are added to the name
    // and do not replace it.
    name->end(false);
    QTest::keyClicks(name, "z;");
    EXPECT_EQ(name->text(), "x;yz");
    editor.TakeSettings();
    EXPECT_EQ(record.UnitName, "x;yz");
}

TEST_F(SettingsEditorTest, HeaderMemoHoldsSixLinesOfThirtyCharacters)
{
    editor.ShowSettings(false);
    auto* memo = Get<QPlainTextEdit>("MemoHeader");
    EXPECT_EQ(memo->document()->blockCount(), 6);
    memo->moveCursor(QTextCursor::End);
    // Return at the end would start a seventh line. The message may arrive only after events have
    // run, hence the wait.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(kxtest::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(memo->document()->blockCount(), 6);
    EXPECT_EQ(dialogs.texts(), QStringList{"Maximum size = 6 lines x 30 characters"});

    // Thirty characters a line, spaces counted as the indicator counts them.
    for (const Qt::Key key : {Qt::Key_B, Qt::Key_Space}) {
        dialogs.clear();
        memo->moveCursor(QTextCursor::Start);
        // Fifteen letters and fifteen spaces fill the line to exactly 30, so the next key is the
        // 31st character. It is refused whether it is a letter or a space, which shows that
        // trailing spaces count towards the length.
        QTest::keyClicks(memo, QString(15, QLatin1Char('a')) + QString(15, QLatin1Char(' ')));
        QTest::keyClick(memo, key);
        EXPECT_EQ(dialogs.texts(), QStringList{"Maximum size = 6 lines x 30 characters"}) << key;
        EXPECT_EQ(memo->document()->firstBlock().text().size(), 30) << key;
        // Empties the first line but keeps its line break, so the memo still has six lines and the
        // next pass starts from an empty one.
        QTextCursor line(memo->document()->firstBlock());
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        line.removeSelectedText();
    }

    // A longer line pasted keeps its first thirty.
    dialogs.clear();
    memo->moveCursor(QTextCursor::Start);
    memo->insertPlainText(QString(40, QLatin1Char('c')));
    EXPECT_TRUE(kxtest::waitUntil([&] { return !dialogs.shown.empty(); }));
    EXPECT_EQ(memo->document()->firstBlock().text(), QString(30, QLatin1Char('c')));

    // With six lines already there, this Return must not push the header down: the first line
    // stays the thirty characters and the second stays empty.
    QTest::keyClick(memo, Qt::Key_Return);
    editor.TakeSettings();
    EXPECT_EQ(record.HeaderLines[0], QByteArray(30, 'c'));
    EXPECT_EQ(record.HeaderLines[1], "");
}

TEST_F(SettingsEditorTest, ProtectedPortsListsAreLocked)
{
    record.SetProtectedPort(2);
    record.SerialPorts[2].Baud = 5;
    editor.ShowSettings(false);
    editor.tcSerial->setCurrentIndex(2);
    for (const char* name : {"cbSerialUse", "cbBaud", "cbParity", "cbDatabits", "cbStopbits", "cbTermEn",
                             "cbDtrEn", "cbHardware"})
        EXPECT_FALSE(Get<QComboBox>(name)->isEnabled()) << name;
    // A disabled list can still be changed from code. The handler must then refuse the choice,
    // keeping 5 in the record and putting the list back to it.
    Choose("cbBaud", 1);
    EXPECT_EQ(record.SerialPorts[2].Baud, 5);
    EXPECT_EQ(Get<QComboBox>("cbBaud")->currentIndex(), 5) << "the list returns to the record's value";

    // Port 4 lies beyond the four serial tabs, so no tab is locked.
    record.SetProtectedPort(4); // network channel 5
    for (int port = 0; port < 4; ++port) {
        editor.tcSerial->setCurrentIndex(port);
        editor.tcSerialChange();
        EXPECT_TRUE(Get<QComboBox>("cbHardware")->isEnabled()) << port;
    }
}

// The record holds counts: 1250 with two decimal places reads 12.50. Changing the separator
// rewrites both the boxes and the entries of the decimal point list, where entry N has N digits
// after the point, and must keep the chosen entry.
TEST_F(SettingsEditorTest, CommaSeparatorAndDecimalPointList)
{
    record.FullScale1 = 1250;
    record.DecimalPoint = 2;
    editor.ShowSettings(false);
    EXPECT_EQ(Text("EdtFS1"), "12.50");
    editor.ApplyDecimalSeparator(',');
    auto* dp = Get<QComboBox>("CBxDP");
    EXPECT_EQ(dp->itemText(1), "12345 , 6");
    EXPECT_EQ(dp->itemText(5), "1 , 23456");
    EXPECT_EQ(dp->currentIndex(), 2);
    EXPECT_EQ(Text("EdtFS1"), "12,50");

    // A new decimal point moves the point, not the counts.
    record.FullScale1 = 4000;
    editor.ShowSettings(false);
    // The same 4000 counts that read 40,00 with two places read 4000 with none. This choice
    // reaches the record at once, unlike the units, which wait for the take.
    Choose("CBxDP", 0);
    EXPECT_EQ(record.DecimalPoint, 0);
    EXPECT_EQ(Text("EdtFS1"), "4000");
}

// Lengths 0 and 65 lie just outside the accepted 1 to 64, and capitals are refused along with the
// underscore. The message only informs: the 65 characters are still stored by the take.
TEST_F(SettingsEditorTest, HostNameMessages)
{
    const struct {
        const char* typed;
        QStringList errors;
    } cases[] = {
        {"Scale-1", {R"(Character "S" is not valid for a hostname, should be [0-9a-z\-])"}},
        {"scale-1", {}},
        {"", {"Invalid length for hostname 0, should be between 1..64"}},
        {"scale_1", {R"(Character "_" is not valid for a hostname, should be [0-9a-z\-])"}},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        Type("edtEthHostname", QLatin1String(c.typed));
        editor.edtEthHostnameExit();
        EXPECT_EQ(Errors(), c.errors) << c.typed;
    }
    dialogs.clear();
    Type("edtEthHostname", QString(65, QLatin1Char('a')));
    editor.edtEthHostnameExit();
    EXPECT_EQ(Errors().value(0), "Invalid length for hostname 65, should be between 1..64");
    editor.TakeSettings();
    EXPECT_EQ(record.EthHostname, QByteArray(65, 'a')) << "the text is taken as typed";
}

TEST_F(SettingsEditorTest, EthernetPage)
{
    record.EthDhcp = 1;
    record.EthAddress = "10.1.2.3";
    record.EthMac = "00:1a:2b:3c:4d:5e";
    editor.ShowSettings(false);
    EXPECT_EQ(Text("edtEthAddr3"), "2");
    EXPECT_EQ(Text("edtEthMAC6"), "5e");
    EXPECT_FALSE(Get<QLineEdit>("edtEthMAC1")->isEnabled());
    EXPECT_FALSE(Get<QLineEdit>("edtEthGW2")->isEnabled());
    Choose("cbEthDHCP", 0);
    EXPECT_TRUE(Get<QLineEdit>("edtEthGW2")->isEnabled());

    // A missing part must not leave a half address such as "10..2.3"; the whole address becomes
    // empty. The MAC boxes are only for display, and the take leaves the record's MAC as it was.
    Type("edtEthAddr2", "");
    editor.TakeSettings();
    EXPECT_EQ(record.EthAddress, "") << "an emptied part empties the address";
    EXPECT_EQ(record.EthMac, "00:1a:2b:3c:4d:5e");
}

// TakeSettings writes field by field and throws at the first text it cannot convert. Nothing is
// rolled back, so the order of the fields decides what the record holds afterwards, and this test
// fixes part of that order.
TEST_F(SettingsEditorTest, ConversionErrorEndsTheTakeAfterTheFieldsBeforeIt)
{
    editor.ShowSettings(false);
    Choose("CBxUnits", 4);
    Type("EdtCols", "x");
    try {
        editor.TakeSettings();
        FAIL() << "no error";
    } catch (const kx::ViewerError& e) {
        EXPECT_EQ(e.message(), "'x' is not a valid integer value");
    }
    EXPECT_EQ(record.Units, 4);

    Type("EdtCols", "3");
    // The mV/V boxes hold ten-thousandths: 1.23456 is 12345.6 of them and is rounded to 12346. The
    // "abc" in the next box then stops the take before the columns are reached.
    Type("edtCalDirectZero", "1.23456");
    Type("edtCalDirectSpan", "abc");
    EXPECT_THROW(editor.TakeSettings(), kx::ViewerError);
    EXPECT_EQ(record.DirectZero, 12346);
    EXPECT_EQ(record.PrintColumns, 0) << "taken after the mV/V boxes";
}

TEST_F(SettingsEditorTest, UnitsLabelsAndCalibrationControls)
{
    record.Units = 3;
    record.CalWeight = 3000;
    // 20000 ten-thousandths show as 2.0000, while the weight of 3000 follows the record's decimal
    // point and shows as 300.0.
    record.DirectSpan = 20000;
    record.DecimalPoint = 1;
    editor.ShowSettings(false);
    EXPECT_EQ(Text("EdtCalWeight"), "300.0");
    EXPECT_EQ(Text("edtCalDirectSpan"), "2.0000");
    EXPECT_EQ(Get<QLabel>("lblCalWeightUnits")->text(), "lb");
    EXPECT_EQ(Get<QLabel>("LblTargetUnits")->text(), "lb");
    Choose("CBxUnits", 1);
    EXPECT_EQ(Get<QLabel>("lblFS1Units")->text(), "g");
    EXPECT_EQ(Get<QLabel>("LblLCalWeightUnits")->text(), "g");
    EXPECT_EQ(record.Units, 3) << "the record changes when the pages are taken";
    EXPECT_EQ(Get<QListWidget>("LBxLCal")->count(), 5);
}

// Leaving a box raises its message from a queued call; the box stays open while events run
// and the focus moves on, as a real one does.
TEST(SettingsEditorFocus, RangeMessageOnLeavingABox)
{
    // Unlike the scripted dialogs of the fixture, these boxes stay open until `closeWhen` returns
    // true, so focus changes can happen while a message is showing.
    kxtest::OpenBoxDialogs boxes;
    TdataM90 record;
    TSettingsEditor editor(record);
    editor.ApplyDecimalSeparator('.');
    editor.ShowPage(TSettingsEditor::spSetpoint);
    editor.show();
    editor.activateWindow();
    // A widget gets the keyboard focus only in an active window, and the whole test depends on
    // focus events.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    auto* target = editor.findChild<QLineEdit*>("EdtTarget");
    auto* tolerance = editor.findChild<QLineEdit*>("EdtTol");
    auto* inflight = editor.findChild<QLineEdit*>("EdtFlight");
    target->setFocus();
    ASSERT_TRUE(kxtest::waitUntil([&] { return target->hasFocus(); }));
    target->selectAll();
    QTest::keyClicks(target, "-100000");

    // While the box is open the focus goes on to a third box, whose value is in range.
    boxes.closeWhen = [&] {
        // Asked repeatedly while the box is open: it moves the focus on and lets the box close
        // only once the third box really has it.
        if (!inflight->hasFocus())
            inflight->setFocus();
        return inflight->hasFocus();
    };
    tolerance->setFocus();
    ASSERT_TRUE(kxtest::waitUntil([&] { return !boxes.texts.isEmpty() && boxes.open == 0; }));
    // Gives a late second message time to appear, so that the check for exactly one message means
    // something.
    kxtest::spin(50);
    EXPECT_EQ(boxes.texts, QStringList{"Out of Range: (-99999 to 999999)"});
    EXPECT_FALSE(boxes.timedOut);
    EXPECT_EQ(target->text(), "-100000") << "the text stays";
    EXPECT_TRUE(inflight->hasFocus()) << "the focus is not put back";
    editor.TakeSettings();
    EXPECT_EQ(record.SetpointValues[0].Target, -100000) << "taken as typed";
}

TEST(LinearisationLines, Formats)
{
    // Weights are in sixteenths of a count and are shown with one digit more than the decimal
    // point asks for: 16000 is 1000 counts, so "1000.0" without decimals and "10.000" with two.
    // Exact halves round to the even digit: 4 is 0.25 and gives 0.2, 12 is 0.75 and gives 0.8. A
    // point at 0% prints only its number, whatever its weight.
    const struct {
        int decimalPoint;
        int percentage;
        qint32 weight;
        int units;
        const char* line;
    } cases[] = {
        {0, 50, 16000, 2, "2:   50%   1000.0 kg"}, {2, 50, 16000, 2, "2:   50%   10.000 kg"},
        {0, 50, 8, 2, "2:   50%   0.5 kg"},        {0, 50, 24, 2, "2:   50%   1.5 kg"},
        {0, 50, 4, 2, "2:   50%   0.2 kg"},        {0, 50, 12, 2, "2:   50%   0.8 kg"},
        {0, -100, 16, 0, "2: -100%   1.0 (none)"}, {0, 0, 16000, 2, "2:"},
        {5, 100, 16, 4, "2:  100%   0.000010 t"},
    };
    for (const auto& c : cases) {
        TdataM90 record;
        record.DecimalPoint = c.decimalPoint;
        // Index 1 is the second point, hence the "2:" in the expected lines. The fourth point is
        // left at its default and must print as unused.
        record.LinPercent[1] = c.percentage;
        record.LinWeight[1] = c.weight;
        const QList<QByteArray> lines = LinearisationLines(record, c.units, '.');
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[1], c.line);
        EXPECT_EQ(lines[3], "4:");
    }
}

TEST_F(SettingsEditorTest, SetpointTabsCarryTheirSetpoints)
{
    record.SetpointValues[0].Target = 100;
    record.SetpointValues[3].Target = 400;
    editor.ShowSettings(false);
    editor.PgCSettings->setCurrentIndex(TSettingsEditor::spSetpoint);
    EXPECT_EQ(Text("EdtTarget"), "100");
    Type("EdtTarget", "150");
    Choose("CBxSetpType", 2);
    // Changing the tab first stores the boxes into the setpoint being left, here 0, and then fills
    // them from the new one. The other order would write the 400 of setpoint 3 over the typed 150.
    editor.CtrlSetpoint->setCurrentIndex(3);
    EXPECT_EQ(record.SetpointValues[0].Target, 150);
    EXPECT_EQ(record.Setpoints[0].Type, 2);
    EXPECT_EQ(Text("EdtTarget"), "400");

    // A record shown while the Setpoint page is open replaces the boxes, so leaving the page
    // cannot put the old values back.
    TdataM90 read;
    read.SetpointValues[3].Target = 777;
    record = read;
    editor.ShowSettings(false);
    EXPECT_EQ(Text("EdtTarget"), "777");
    // Leaving the page writes the boxes into the record, so 777 survives only if ShowSettings has
    // refilled them from the new record.
    editor.TSSetpointExit();
    EXPECT_EQ(record.SetpointValues[3].Target, 777);
}

// The drawing is computed from its arguments alone, so no window is needed. Against an idle,
// unused tab the text moves 2 pixels right when the setpoint is used, and 2 right and 2 down when
// the tab is the active one.
TEST(SetpointTabs, UsedSetpointsStandOut)
{
    const QFont base;
    const QRect rect(10, 20, 30, 20);
    const auto unused = TSetpointTabs::CtrlSetpointDrawTab(0, rect, false, false, base);
    EXPECT_EQ(unused.text, " 1");
    EXPECT_TRUE(unused.font.italic());
    EXPECT_FALSE(unused.font.bold());
    EXPECT_EQ(unused.color, QColor(Qt::black));
    const auto used = TSetpointTabs::CtrlSetpointDrawTab(7, rect, false, true, base);
    EXPECT_EQ(used.text, " 8");
    EXPECT_TRUE(used.font.bold());
    EXPECT_EQ(used.color, QColor(0, 0, 128));
    EXPECT_EQ(used.origin - unused.origin, QPoint(2, 0));
    const auto active = TSetpointTabs::CtrlSetpointDrawTab(0, rect, true, false, base);
    EXPECT_EQ(active.origin - unused.origin, QPoint(2, 2));
    EXPECT_EQ(unused.origin.y(), 23);
    // On a dark palette neither navy nor black: the text colour, and a light blue for use.
    const auto darkUnused = TSetpointTabs::CtrlSetpointDrawTab(0, rect, false, false, base, Qt::white);
    const auto darkUsed = TSetpointTabs::CtrlSetpointDrawTab(0, rect, false, true, base, Qt::white);
    EXPECT_EQ(darkUnused.color, QColor(Qt::white));
    // Only a minimum lightness, on a scale to 255, is asked for, so the exact shade of blue can
    // change as long as it stays readable on a dark background.
    EXPECT_GE(darkUsed.color.lightness(), 160);
}

} // namespace
