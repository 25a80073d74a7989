#pragma once

#include "ui/shell/route.h"

#include <QWidget>

struct AppContext;
class Navigator;
class NoticeBar;
class QLabel;

// The root window: holds the stack of screens and the notice bar, applies the stored
// theme after the first frame, cross-fades theme changes, and reports the close
// request without stopping or clearing anything.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // screens makes the screen of each route; the window knows none of them itself.
    MainWindow(AppContext& context, ScreenFactory screens, QWidget* parent = nullptr);

    // Opens the first screen (the splash) and starts reading the stored theme.
    void start();
    Navigator* navigator() const { return m_navigator; }
    NoticeBar* notices() const { return m_notices; }
    bool darkFlag() const { return m_dark; }

Q_SIGNALS:
    // The first frame is on screen (emitted once, on the turn after its paint).
    void firstFrameShown();
    // The screens were built again in another language (the tray follows).
    void languageChanged();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyStoredTheme();
    void crossFade();

    AppContext& m_ctx;
    Navigator* m_navigator;
    NoticeBar* m_notices;
    QLabel* m_fade = nullptr;
    bool m_dark = true;
    bool m_themePending = false;
    bool m_themeApplied = false;
    bool m_framed = false;
};
