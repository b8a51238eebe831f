/*
 * Builds a small About box of fixed size: an icon, two lines of text, three links and an OK button
 * that closes it. Places are given in dialog units and turned into pixels by way of the dialog's
 * font.
 */
#include "trace/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "trace/quavern_application_id.h"
#include "ui/dialog_units.h"
#include "ui/program_icon.h"
#include "ui/requested_font.h"
#include "ui/template_controls.h"

namespace tarvik::trace {

namespace {

// In dialog units, like the rectangles passed to units.Rect, not in pixels.
constexpr int kTemplateWidth = 235;
constexpr int kTemplateHeight = 80;
constexpr int kOkId = 1;

QLabel* MakeText(const QString& text, const QRect& rect, QWidget* parent) {
    return ui::MakeLabel(text, rect, Qt::AlignLeft | Qt::AlignVCenter, parent);
}

// The text is escaped for HTML but the target goes into the attribute as it is, so it must hold no
// quotation mark. Passing both to one arg call keeps a %2 inside the target from being taken for a
// placeholder.
QLabel* MakeLink(const QString& target, const QString& text, const QRect& rect, QWidget* parent) {
    QLabel* link = MakeText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped()), rect, parent);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Without this a click would only emit linkActivated, to which nothing here is connected.
    link->setOpenExternalLinks(true);
    return link;
}

}  // namespace

// CustomizeWindowHint turns off the default window decorations, so the title bar has only what is
// listed here.
CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(ui::IdName(kTemplateId));
    setWindowTitle(QStringLiteral("About Quavern"));
    setFont(ui::FontOfPointSize(QStringLiteral("MS Shell Dlg"), 8));
    // Must follow setFont: the units are measured from the font, and another font would shift and
    // resize everything below.
    const ui::DialogUnits units(font());
    setFixedSize(units.Size(kTemplateWidth, kTemplateHeight));

    auto* icon = new QLabel(this);
    // The picture is 32 by 32 pixels while its label is sized in dialog units; the label does not
    // stretch it.
    icon->setPixmap(ui::ProgramIcon(QString::fromLatin1(kQuavernApplicationId)).pixmap(32, 32));
    icon->setGeometry(units.Rect(11, 14, 21, 20));

    MakeText(QStringLiteral("Quavern, Version 1.0"), units.Rect(40, 10, 130, 8), this);
    MakeText(QStringLiteral("Copyright (C) 2010 Ostrel"), units.Rect(40, 22, 130, 8), this);
    MakeLink(QStringLiteral("https://www.example.com/quavern/"), QStringLiteral("Homepage"),
             units.Rect(40, 34, 130, 8), this);
    MakeLink(QStringLiteral("https://forum.example.com/quavern/"), QStringLiteral("Support forum"),
             units.Rect(40, 46, 130, 8), this);
    MakeLink(QStringLiteral("mailto:support@example.com"), QStringLiteral("support@example.com"),
             units.Rect(40, 58, 130, 8), this);

    QPushButton* ok = ui::MakeButton(QStringLiteral("OK"), kOkId, units.Rect(178, 7, 50, 14), this);
    // Enter presses OK.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tarvik::trace
