// TNumEdit: the characters its key filter lets through, the modified keys it leaves to the
// window as shortcuts, and the limits it checks the content against.
#include "NumEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

TEST(NumEdit, DropsCharactersThatCannotBelongToANumber)
{
    TNumEdit edit;
    edit.MinReal = 0;
    edit.MaxReal = 1000;
    QTest::keyClicks(&edit, "1a2.x5e+1 -E,/");
    EXPECT_EQ(edit.text(), "12.5e+1-E");
    edit.setText("12.5");
    EXPECT_DOUBLE_EQ(edit.Value(), 12.5);
    edit.setText("1.2.3");
    EXPECT_DOUBLE_EQ(edit.Value(), 0); // what does not convert gives MinReal
}

// A character with Alt, Ctrl or Meta held is a shortcut: neither a number's character nor
// any other goes into the box, and the key is left to the window (Shift alone still types).
TEST(NumEdit, ModifiedCharactersAreShortcutsNotText)
{
    const std::pair<Qt::KeyboardModifiers, const char*> modifiers[] = {
        {Qt::AltModifier, "Alt"},
        {Qt::ControlModifier, "Ctrl"},
        {Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt"},
        {Qt::MetaModifier, "Meta"},
        {Qt::ShiftModifier | Qt::AltModifier, "Shift+Alt"},
    };
    for (const auto& [modifier, name] : modifiers) {
        TNumEdit edit;
        edit.setText("1");
        edit.end(false);
        for (char c : {'e', '5', '.', '-', '+', 'x'}) {
            QKeyEvent press(QEvent::KeyPress, c, modifier, QString(QLatin1Char(c)));
            QCoreApplication::sendEvent(&edit, &press);
            EXPECT_FALSE(press.isAccepted()) << name << "+" << c;
        }
        EXPECT_EQ(edit.text().toStdString(), "1") << name;
    }
    TNumEdit edit;
    QTest::keyClicks(&edit, "5e+", Qt::ShiftModifier);
    EXPECT_EQ(edit.text().toStdString(), "5e+");
}

TEST(NumEdit, BoundsAreInclusiveUnlessSaidOtherwise)
{
    TNumEdit edit;
    edit.MinReal = 0.5;
    edit.MaxReal = 20;
    const struct {
        QString text;
        bool inclusive, exclusive;
    } cases[] = {{"0.5", true, false},   {"20", true, false},     {"10", true, true},
                 {"0.49", false, false}, {"20.01", false, false}, {"", false, false}};
    for (const auto& c : cases) {
        edit.setText(c.text);
        edit.MinInclusive = edit.MaxInclusive = true;
        EXPECT_EQ(edit.IsValid(), c.inclusive) << c.text.toStdString();
        edit.MinInclusive = edit.MaxInclusive = false;
        EXPECT_EQ(edit.IsValid(), c.exclusive) << c.text.toStdString();
    }
}
