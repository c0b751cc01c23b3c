#include "ui/about.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/build_info.hpp"
#include "ui/face.hpp"
#include "ui/fixed_size.hpp"
#include "ui/fonts.hpp"
#include "ui/labels.hpp"
#include "ui/strings.hpp"
#include "ui/twips.hpp"
#include "ui/window_placement.hpp"

namespace ui {
namespace {

constexpr QSize kClientTwips(4575, 3780);
constexpr int kMarginTwips = 120;  // the portrait's and the text block's distance from the edges

// The About window speaks Russian in either language.
QString text(core::TextId id) { return tableText(id, core::Language::Russian); }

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
    useDesignedFace(*this);
    keepNormalState(*this);

    QLabel* portrait = makeLabel(this, "Image1", {120, 120, 1005, 1215});
    portrait->setFrameStyle(QFrame::Box | QFrame::Plain);
    portrait->setScaledContents(true);
    portrait->setPixmap(QPixmap(QStringLiteral(":/about/portrait")));

    QLabel* creditLine = makeLabel(this, "Label1", {1440, 240, 1995, 195}, QString::fromUtf8(kAboutCredit));
    creditLine->adjustSize();
    const QColor titleBar = palette().color(QPalette::Active, QPalette::Highlight);
    QLabel* mailLine =
        makeLabel(this, "Label2", {1560, 600, 2055, 255}, text(core::kTextAboutMail) + QString::fromUtf8(kAboutMail));
    QLabel* webLine =
        makeLabel(this, "Label3", {1560, 840, 2055, 255}, text(core::kTextAboutWeb) + QString::fromUtf8(kAboutWeb));
    for (QLabel* link : {mailLine, webLine}) {
        setColour(link, QPalette::WindowText, titleBar);
        // An address longer than the designed width widens its line toward the
        // window's right margin rather than being cut off.
        const int roomToMargin = width() - link->x() - qRound(toPixels(kMarginTwips));
        link->resize(std::max(link->width(), std::min(link->sizeHint().width(), roomToMargin)), link->height());
    }

    QLabel* textBlock = makeLabel(this, "abtext", {120, 1440, 4335, 1815}, textBlockContent());
    textBlock->setFrameStyle(QFrame::Box | QFrame::Plain);
    textBlock->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    textBlock->setWordWrap(true);
    textBlock->setFont(designedFont(QStringLiteral("MS Sans Serif"), 9.75));
    setColour(textBlock, QPalette::WindowText, QColor(0, 192, 0));

    // Made after the text block so that it lies above it.
    QLabel* titleLine = makeLabel(this, "Label4", {1200, 1560, 2175, 375}, text(core::kTextAboutTitle));
    titleLine->setAlignment(Qt::AlignCenter);
    titleLine->setFont(designedFont(QStringLiteral("Arial Black"), 12));
    setColour(titleLine, QPalette::WindowText, QColor(255, 0, 255));

    auto* okButton = new QPushButton(QStringLiteral("&OK"), this);
    okButton->setObjectName(QStringLiteral("butOK"));
    // A push button is the desktop's own control, drawn by its style in the
    // desktop's colours: it keeps them on the designed face.
    okButton->setPalette(QApplication::palette(okButton));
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
