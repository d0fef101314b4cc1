// A label's caption width, which the window fits the label to: the width of
// QLabel's own size hint, measured once per caption and font.
#include "app/QtLabel.h"
#include "app/WindowFont.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QString>

#include <string>

namespace tarvel::test {
namespace {

TEST(QtLabel, CaptionWidthIsTheSizeHintsWidth) {
    const std::u16string captions[] = {
        u"",
        u"Name:",
        u"What's New? (optional)",
        u"Get Currently Installed Version from:",
        u"  padded  ",
        u"A & B, &File",
        u"Tab\tstop",
        u"two\nlines, the longer one second",
        u"\u05e2\u05d1\u05e8\u05d9\u05ea right to left",
        u"\u65e5\u672c\u8a9e from a fallback font",
        std::u16string(600, u'W'), // wider than the 2000 pixels it is measured in
    };
    for (const QFont& font : {WindowFont(), QFont()}) {
        for (const std::u16string& caption : captions) {
            SCOPED_TRACE(QString::fromStdU16String(caption).toStdString());
            QtLabel label(nullptr);
            label.setFont(font);
            label.SetCaption(caption);
            EXPECT_EQ(label.CaptionWidth(), label.sizeHint().width());
        }
    }
}

TEST(QtLabel, CaptionWidthFollowsTheCaptionAndTheFont) {
    QtLabel label(nullptr);
    label.setFont(WindowFont());
    label.SetCaption(u"Version:");
    const int version = label.CaptionWidth();
    label.SetCaption(u"Product GUID:");
    EXPECT_GT(label.CaptionWidth(), version);
    EXPECT_EQ(label.CaptionWidth(), label.sizeHint().width());
    label.setText(QStringLiteral("Version:"));
    EXPECT_EQ(label.CaptionWidth(), version);
    QFont larger = label.font();
    larger.setPixelSize(22);
    label.setFont(larger);
    EXPECT_GT(label.CaptionWidth(), version);
    EXPECT_EQ(label.CaptionWidth(), label.sizeHint().width());
}

} // namespace
} // namespace tarvel::test
