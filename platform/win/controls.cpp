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
#include "platform/win/module.h"
#include "platform/win/progress_control.h"
#include "platform/win/resource_data.h"
#include "platform/win/window_api.h"

namespace {

Qt::Alignment StaticAlignment(DWORD style) {
    switch (style & SS_TYPEMASK) {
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
        int top = fontMetrics().height() / 2;
        QRect frame(0, top, width() - 2, height() - top - 2);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(frame);
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.translated(1, 1));
    }
};

} // namespace

StaticControl::StaticControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent)
    : WindowObject(WindowKind::Static, item.id, item.style, item.exStyle, dialog) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(StaticAlignment(item.style));
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (item.style & SS_SUNKEN) {
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setLineWidth(1);
    }
    SetWidget(label);
    SetText(item.text ? item.text : "");
    ApplyText();
}

void StaticControl::ApplyText() {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (label == nullptr)
        return;
    bool prefix = (Style() & SS_NOPREFIX) == 0;
    // With a buddy, Qt takes '&' as the mnemonic mark itself, with the same rules.
    label->setText(DisplayText(Text(), prefix && label->buddy() == nullptr));
}

void StaticControl::SetMnemonicTarget(QWidget* target) {
    auto* label = qobject_cast<QLabel*>(Widget());
    if (label == nullptr || (Style() & SS_NOPREFIX))
        return;
    label->setBuddy(target);
    ApplyText();
}

IconControl::IconControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent)
    : WindowObject(WindowKind::Icon, item.id, item.style, item.exStyle, dialog) {
    auto* label = new QLabel(parent);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(item.resourceId)))
        label->setPixmap(QPixmap::fromImage(icon->Large()));
    SetWidget(label);
}

ButtonControl::ButtonControl(const DialogItemTemplate& item, WindowObject* dialog, QWidget* parent)
    : WindowObject(WindowKind::Button, item.id, item.style, item.exStyle, dialog) {
    auto* button = new QPushButton(parent);
    // Enter clicks the focused push button; the dialog clicks the default one otherwise.
    button->setAutoDefault(true);
    button->setDefault(IsDefault());
    button->setFocusPolicy((item.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    QObject::connect(button, &QPushButton::clicked, button, [this] {
        // A disabled dialog takes no input through its controls either.
        if (!IsWindowEnabled(Parent()))
            return;
        DispatchMessageGuarded(Parent(), WM_COMMAND,
                               MAKEWPARAM(static_cast<WORD>(Id()), BN_CLICKED),
                               reinterpret_cast<LPARAM>(this));
    });
    SetWidget(button);
    SetText(item.text ? item.text : "");
    ApplyText();
}

bool ButtonControl::IsDefault() const {
    return (Style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

void ButtonControl::ApplyText() {
    if (auto* button = qobject_cast<QPushButton*>(Widget())) {
        QString text = DisplayText(Text(), false);
        button->setText(text);
    }
}

GroupBoxControl::GroupBoxControl(const DialogItemTemplate& item, WindowObject* dialog,
                                 QWidget* parent)
    : WindowObject(WindowKind::GroupBox, item.id, item.style, item.exStyle, dialog) {
    auto* box = new GroupBoxWidget(parent);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetWidget(box);
}

std::unique_ptr<WindowObject> CreateControl(const DialogItemTemplate& item, WindowObject* dialog,
                                            QWidget* parent) {
    std::string_view className = item.className ? item.className : "";
    if (className == "Static") {
        if ((item.style & SS_TYPEMASK) == SS_ICON)
            return std::make_unique<IconControl>(item, dialog, parent);
        return std::make_unique<StaticControl>(item, dialog, parent);
    }
    if (className == "Button") {
        if ((item.style & BS_TYPEMASK) == BS_GROUPBOX)
            return std::make_unique<GroupBoxControl>(item, dialog, parent);
        return std::make_unique<ButtonControl>(item, dialog, parent);
    }
    if (className == "msctls_progress32")
        return std::make_unique<ProgressControl>(item, dialog, parent);
    return nullptr;
}
