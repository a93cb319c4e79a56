#include "platform/win/controls.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cstring>

#include "platform/base/winmsg.h"
#include "platform/base/winstyle.h"
#include "platform/win/dispatch.h"
#include "platform/win/icon_object.h"
#include "platform/win/icons.h"
#include "platform/win/progress_control.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_api.h"

namespace {

Qt::Alignment StaticAlignment(DWORD dwStyle) {
    switch (dwStyle & SS_TYPEMASK) {
    case SS_CENTER:
        return Qt::AlignHCenter | Qt::AlignTop;
    case SS_RIGHT:
        return Qt::AlignRight | Qt::AlignTop;
    default:
        return Qt::AlignLeft | Qt::AlignTop;
    }
}

// A group box without a caption: an etched frame whose top edge sits half a line down, as
// the caption's line would put it.
class GroupBoxWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        int nTop = fontMetrics().height() / 2;
        QRect frame(0, nTop, width() - 2, height() - nTop - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.translated(1, 1));
    }
};

} // namespace

StaticControl::StaticControl(const DialogItemTemplate& item, WindowObject* pDialog,
                             QWidget* pParent)
    : WindowObject(Kind::Static, item.nId, item.dwStyle, item.dwExStyle, pDialog) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setWordWrap(false);
    pLabel->setAlignment(StaticAlignment(item.dwStyle));
    pLabel->setFocusPolicy(Qt::NoFocus);
    pLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    if (item.dwStyle & SS_SUNKEN) {
        pLabel->setFrameShape(QFrame::Panel);
        pLabel->setFrameShadow(QFrame::Sunken);
        pLabel->setLineWidth(1);
    }
    SetWidget(pLabel);
    SetText(item.pszText ? item.pszText : "");
    ApplyText();
}

void StaticControl::ApplyText() {
    auto* pLabel = qobject_cast<QLabel*>(Widget());
    if (pLabel == nullptr)
        return;
    bool bPrefix = (Style() & SS_NOPREFIX) == 0;
    // With a buddy, Qt takes '&' as the mnemonic mark itself, with the same rules.
    pLabel->setText(DisplayText(Text(), bPrefix && pLabel->buddy() == nullptr));
}

void StaticControl::SetMnemonicTarget(QWidget* pTarget) {
    auto* pLabel = qobject_cast<QLabel*>(Widget());
    if (pLabel == nullptr || (Style() & SS_NOPREFIX))
        return;
    pLabel->setBuddy(pTarget);
    ApplyText();
}

IconControl::IconControl(const DialogItemTemplate& item, WindowObject* pDialog, QWidget* pParent)
    : WindowObject(Kind::Icon, item.nId, item.dwStyle, item.dwExStyle, pDialog) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setFocusPolicy(Qt::NoFocus);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (HICON hIcon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(item.wResourceId)))
        pLabel->setPixmap(QPixmap::fromImage(hIcon->Large()));
    SetWidget(pLabel);
}

ButtonControl::ButtonControl(const DialogItemTemplate& item, WindowObject* pDialog,
                             QWidget* pParent)
    : WindowObject(Kind::Button, item.nId, item.dwStyle, item.dwExStyle, pDialog) {
    auto* pButton = new QPushButton(pParent);
    // Enter clicks the focused push button; the dialog clicks the default one otherwise.
    pButton->setAutoDefault(true);
    pButton->setDefault(IsDefault());
    pButton->setFocusPolicy((item.dwStyle & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(pButton, &QPushButton::clicked, pButton, [this] {
        // A disabled dialog takes no input through its controls either.
        if (!IsWindowEnabled(Parent()))
            return;
        DispatchMessageGuarded(Parent(), WM_COMMAND,
                               MAKEWPARAM(static_cast<WORD>(Id()), BN_CLICKED),
                               reinterpret_cast<LPARAM>(this));
    });
    SetWidget(pButton);
    SetText(item.pszText ? item.pszText : "");
    ApplyText();
}

bool ButtonControl::IsDefault() const {
    return (Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void ButtonControl::ApplyText() {
    if (auto* pButton = qobject_cast<QPushButton*>(Widget())) {
        QString text = DisplayText(Text(), false);
        pButton->setText(text);
    }
}

GroupBoxControl::GroupBoxControl(const DialogItemTemplate& item, WindowObject* pDialog,
                                 QWidget* pParent)
    : WindowObject(Kind::GroupBox, item.nId, item.dwStyle, item.dwExStyle, pDialog) {
    auto* pBox = new GroupBoxWidget(pParent);
    pBox->setFocusPolicy(Qt::NoFocus);
    pBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetWidget(pBox);
}

std::unique_ptr<WindowObject> CreateControl(const DialogItemTemplate& item, WindowObject* pDialog,
                                            QWidget* pParent) {
    std::string_view className = item.pszClass ? item.pszClass : "";
    if (className == "Static") {
        if ((item.dwStyle & SS_TYPEMASK) == SS_ICON)
            return std::make_unique<IconControl>(item, pDialog, pParent);
        return std::make_unique<StaticControl>(item, pDialog, pParent);
    }
    if (className == "Button") {
        if ((item.dwStyle & BS_TYPEMASK) == BS_GROUPBOX)
            return std::make_unique<GroupBoxControl>(item, pDialog, pParent);
        return std::make_unique<ButtonControl>(item, pDialog, pParent);
    }
    if (className == "msctls_progress32")
        return std::make_unique<ProgressControl>(item, pDialog, pParent);
    return nullptr;
}
