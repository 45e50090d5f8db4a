// TNumEdit: the characters its key filter lets through, whatever the modifiers, and the
// limits it checks the content against.
#include "NumEdit.h"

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

// A modifier held with a character changes nothing: what the filter does not name is dropped,
// and what it names still goes in.
TEST(NumEdit, ModifiersLetNoOtherCharacterThrough)
{
    const std::pair<Qt::KeyboardModifiers, const char*> modifiers[] = {
        {Qt::AltModifier, "Alt"},
        {Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt"},
        {Qt::MetaModifier, "Meta"},
        {Qt::ShiftModifier | Qt::AltModifier, "Shift+Alt"},
    };
    for (const auto& [modifier, name] : modifiers) {
        TNumEdit edit;
        edit.setText("1");
        for (char c : {'x', 'q', '/', ' '})
            QTest::keyClick(&edit, c, modifier);
        EXPECT_EQ(edit.text().toStdString(), "1") << name;
        QTest::keyClick(&edit, '5', modifier);
        EXPECT_EQ(edit.text().toStdString(), "15") << name;
    }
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
