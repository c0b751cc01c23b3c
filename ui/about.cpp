#include "ui/about.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#include "ui/build_info.hpp"
#include "ui/fonts.hpp"
#include "ui/twips.hpp"

namespace ui {
namespace {

constexpr QSize kClientTwips(4575, 3780);
constexpr int kMarginTwips = 120;  // the portrait's and the text block's distance from the edges

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(pixelRect(left, top, width, height));
    return label;
}

}  // namespace

QString fAbout::abtextContent()
{
    const QString lineBreak = QStringLiteral("\n");
    return lineBreak + lineBreak + lineBreak + QStringLiteral("Если Вы найдете ошибки") + lineBreak +
           QStringLiteral("пишите на") + lineBreak + QString::fromUtf8(kAboutMail) + lineBreak;
}

fAbout::fAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fAbout"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(pixelRect(0, 0, kClientTwips.width(), kClientTwips.height()).size());
    setModal(true);

    Image1 = makeLabel(this, "Image1", {}, 120, 120, 1005, 1215);
    Image1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(QStringLiteral(":/about/portrait")));

    Label1 = makeLabel(this, "Label1", QString::fromUtf8(kAboutCredit), 1440, 240, 1995, 195);
    Label1->adjustSize();
    const QColor titleBar = palette().color(QPalette::Active, QPalette::Highlight);
    Label2 = makeLabel(this, "Label2", QStringLiteral("E-mail: ") + QString::fromUtf8(kAboutMail), 1560, 600, 2055, 255);
    Label3 = makeLabel(this, "Label3", QStringLiteral("Web: ") + QString::fromUtf8(kAboutWeb), 1560, 840, 2055, 255);
    for (QLabel* link : {Label2, Label3}) {
        QPalette colours = link->palette();
        colours.setColor(QPalette::WindowText, titleBar);
        link->setPalette(colours);
        // An address longer than the designed width widens its line toward the
        // window's right margin rather than being cut off.
        const int roomToMargin = width() - link->x() - qRound(toPixels(kMarginTwips));
        link->resize(std::max(link->width(), std::min(link->sizeHint().width(), roomToMargin)), link->height());
    }

    abtext = makeLabel(this, "abtext", abtextContent(), 120, 1440, 4335, 1815);
    abtext->setFrameStyle(QFrame::Box | QFrame::Plain);
    abtext->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    abtext->setWordWrap(true);
    abtext->setFont(designedFont(QStringLiteral("MS Sans Serif"), 9.75));
    QPalette green = abtext->palette();
    green.setColor(QPalette::WindowText, QColor(0, 192, 0));
    abtext->setPalette(green);

    // Made after the text block so that it lies above it.
    Label4 = makeLabel(this, "Label4", QStringLiteral("Stakari v1.0"), 1200, 1560, 2175, 375);
    Label4->setAlignment(Qt::AlignCenter);
    Label4->setFont(designedFont(QStringLiteral("Arial Black"), 12));
    QPalette magenta = Label4->palette();
    magenta.setColor(QPalette::WindowText, QColor(255, 0, 255));
    Label4->setPalette(magenta);

    butOK = new QPushButton(QStringLiteral("&OK"), this);
    butOK->setObjectName(QStringLiteral("butOK"));
    butOK->setGeometry(pixelRect(1673, 3360, 1215, 375));
    butOK->setDefault(false);
    connect(butOK, &QPushButton::clicked, this, &QDialog::accept);
    butOK->setFocus();

    if (const QScreen* shown = screen()) move(centredTopLeft(shown->geometry(), frameGeometry().size()));
}

void fAbout::closeEvent(QCloseEvent* event)
{
    unloaded_ = true;
    QDialog::closeEvent(event);
}

void fAbout::keyPressEvent(QKeyEvent* event)
{
    // The window has no cancel button: Escape does not dismiss it.
    if (event->key() == Qt::Key_Escape) return event->accept();
    QDialog::keyPressEvent(event);
}

}  // namespace ui
