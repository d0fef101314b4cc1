// The window under a real window manager: the client area it opens with,
// its smallest size with the manager's frame, the size and place it keeps
// over any number of restarts, and a maximized close.
#include "XDisplay.h"
#include "app/SessionFixture.h"

#include <QMargins>

#include <cstdio>

namespace tarvel::test {
namespace {

class WindowFrame : public SessionFixture {
  protected:
    // The frame the window manager drew, as it announces it to clients.
    QMargins FrameExtents() const {
        const std::string window = std::to_string(Window->winId());
        const std::string text = XTool("xprop", {"-id", window, "_NET_FRAME_EXTENTS"});
        int left = 0, right = 0, top = 0, bottom = 0;
        const size_t equals = text.find('=');
        if (equals == std::string::npos || std::sscanf(text.c_str() + equals + 1, "%d, %d, %d, %d",
                                                       &left, &right, &top, &bottom) != 4)
            return {};
        return {left, top, right, bottom};
    }

    static QSize Outer(QSize client, QMargins frame) { return client.grownBy(frame); }

    // Waits until the manager has framed the window and the window has
    // taken the frame into account; returns the frame.
    QMargins Framed() {
        QMargins frame;
        for (int tries = 0; tries < 100; ++tries) {
            QTest::qWait(50);
            frame = FrameExtents();
            if (!frame.isNull() && !Window->RestoredOuterSize &&
                Window->frameGeometry().size() == Outer(Window->size(), frame))
                break;
        }
        QTest::qWait(200);
        return frame;
    }

    void WaitForSize(QSize client) {
        for (int tries = 0; tries < 100 && Window->size() != client; ++tries)
            QTest::qWait(50);
    }
};

TEST_F(WindowFrame, FirstStartOpensAtTheDesignedClientAreaInsideTheFrame) {
    Start();
    const QMargins frame = Framed();
    ASSERT_FALSE(frame.isNull()) << "the window manager drew no frame";
    EXPECT_EQ(Window->size(), MainWindow::kDesignClientSize);
    EXPECT_EQ(Window->frameGeometry().size(), Outer(MainWindow::kDesignClientSize, frame));
    // The limit the window manager is given is the designed client area.
    EXPECT_NE(XTool("xprop", {"-id", std::to_string(Window->winId()), "WM_NORMAL_HINTS"})
                  .find("program specified minimum size: 688 by 685"),
              std::string::npos);
    Window->resize(300, 200);
    QTest::qWait(300);
    EXPECT_EQ(Window->size(), MainWindow::kDesignClientSize);
}

TEST_F(WindowFrame, SizeAndPlaceStayTheSameOverRestarts) {
    Start();
    Framed();
    const QSize chosen(800, 700);
    Window->resize(chosen);
    WaitForSize(chosen);
    const QRect first = Window->frameGeometry();
    ASSERT_TRUE(Close());
    for (int start = 1; start <= 4; ++start) {
        Start();
        const QMargins frame = Framed();
        EXPECT_EQ(Window->size(), chosen) << "start " << start;
        EXPECT_EQ(Window->frameGeometry(), first) << "start " << start;
        ASSERT_TRUE(Close());
        const std::optional<TRegistry> key = Key();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ReadInteger(u"Width"), Outer(chosen, frame).width());
        EXPECT_EQ(key->ReadInteger(u"Height"), Outer(chosen, frame).height());
    }
}

TEST_F(WindowFrame, MaximizedComesBackMaximizedAndUnmaximizesToTheNormalSize) {
    Start();
    Framed();
    Window->showMaximized();
    for (int tries = 0; tries < 100 && !Window->isMaximized(); ++tries)
        QTest::qWait(50);
    ASSERT_TRUE(Window->isMaximized());
    ASSERT_TRUE(Close());
    EXPECT_EQ(Key()->ReadInteger(u"Maximized"), 1);

    Start();
    for (int tries = 0; tries < 100 && !Window->isMaximized(); ++tries)
        QTest::qWait(50);
    EXPECT_TRUE(Window->isMaximized());
    EXPECT_GT(Window->width(), MainWindow::kDesignClientSize.width());
    Window->showNormal();
    WaitForSize(MainWindow::kDesignClientSize);
    EXPECT_EQ(Window->size(), MainWindow::kDesignClientSize);
}

// A stored left edge at which the client area just fits the 1600-pixel
// screen: the frame, known only after mapping, takes the window past the
// edge, so the window comes back to 10.
TEST_F(WindowFrame, AFramePastTheScreensEdgeBringsTheWindowBack) {
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        registry.WriteInteger(u"Maximized", 0);
        registry.WriteInteger(u"Left", 1600 - MainWindow::kDesignClientSize.width());
        registry.WriteInteger(u"Top", 50);
    }
    Start();
    const QMargins frame = Framed();
    if (frame.left() + frame.right() == 0)
        GTEST_SKIP() << "the window manager draws no side borders";
    for (int tries = 0; tries < 100 && Window->frameGeometry().left() != 10; ++tries)
        QTest::qWait(50);
    EXPECT_EQ(Window->frameGeometry().left(), 10);
    EXPECT_LE(Window->frameGeometry().right(), 1599);
    EXPECT_EQ(Window->frameGeometry().top(), 50);
}

} // namespace
} // namespace tarvel::test
