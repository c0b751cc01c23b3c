#include "ui/about.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/build_info.hpp"
#include "ui/fonts.hpp"
#include "ui/strings.hpp"
#include "ui/twips.hpp"
#include "ui/window_placement.hpp"

namespace ui {
namespace {

constexpr QSize kClientTwips(4575, 3780);
constexpr int kMarginTwips = 120;  // the portrait's and the text block's distance from the edges

// The About window speaks Russian in either language.
QString text(core::TextId id) { return tableText(id, core::Language::Russian); }

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixelRect(left, top, width, height));
    return label;
}

}  // namespace

QString AboutWindow::textBlockContent()
{
    const QString lineBreak = QStringLiteral("\n");
    return lineBreak + lineBreak + lineBreak + text(core::kTextAboutFoundErrors) + lineBreak +
           text(core::kTextAboutWriteTo) + lineBreak + QString::fromUtf8(kAboutMail) + lineBreak;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(pixelRect(0, 0, kClientTwips.width(), kClientTwips.height()).size());
    setModal(true);

    portrait = makeLabel(this, "Image1", {}, 120, 120, 1005, 1215);
    portrait->setFrameStyle(QFrame::Box | QFrame::Plain);
    portrait->setScaledContents(true);
    portrait->setPixmap(QPixmap(QStringLiteral(":/about/portrait")));

    creditLine = makeLabel(this, "Label1", QString::fromUtf8(kAboutCredit), 1440, 240, 1995, 195);
    creditLine->adjustSize();
    const QColor titleBar = palette().color(QPalette::Active, QPalette::Highlight);
    mailLine =
        makeLabel(this, "Label2", text(core::kTextAboutMail) + QString::fromUtf8(kAboutMail), 1560, 600, 2055, 255);
    webLine = makeLabel(this, "Label3", text(core::kTextAboutWeb) + QString::fromUtf8(kAboutWeb), 1560, 840, 2055, 255);
    for (QLabel* link : {mailLine, webLine}) {
        QPalette colours = link->palette();
        colours.setColor(QPalette::WindowText, titleBar);
        link->setPalette(colours);
        // An address longer than the designed width widens its line toward the
        // window's right margin rather than being cut off.
        const int roomToMargin = width() - link->x() - qRound(toPixels(kMarginTwips));
        link->resize(std::max(link->width(), std::min(link->sizeHint().width(), roomToMargin)), link->height());
    }

    textBlock = makeLabel(this, "abtext", textBlockContent(), 120, 1440, 4335, 1815);
    textBlock->setFrameStyle(QFrame::Box | QFrame::Plain);
    textBlock->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    textBlock->setWordWrap(true);
    textBlock->setFont(designedFont(QStringLiteral("MS Sans Serif"), 9.75));
    QPalette green = textBlock->palette();
    green.setColor(QPalette::WindowText, QColor(0, 192, 0));
    textBlock->setPalette(green);

    // Made after the text block so that it lies above it.
    titleLine = makeLabel(this, "Label4", text(core::kTextAboutTitle), 1200, 1560, 2175, 375);
    titleLine->setAlignment(Qt::AlignCenter);
    titleLine->setFont(designedFont(QStringLiteral("Arial Black"), 12));
    QPalette magenta = titleLine->palette();
    magenta.setColor(QPalette::WindowText, QColor(255, 0, 255));
    titleLine->setPalette(magenta);

    okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("butOK"));
    okButton->setGeometry(pixelRect(1673, 3360, 1215, 375));
    okButton->setDefault(false);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    okButton->setFocus();

    centreOnScreen(*this);
}

void AboutWindow::closeEvent(QCloseEvent* event)
{
    unloaded_ = true;
    QDialog::closeEvent(event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Escape does not dismiss it.
    if (event->key() == Qt::Key_Escape) return event->accept();
    QDialog::keyPressEvent(event);
}

}  // namespace ui
