/*
 * Runs the start-up sequence described by LoadContext and centres the window on the primary
 * screen. The centring is worked out in twips: pixel sizes are scaled by TwipsPerPixel, centred,
 * then converted back to pixels for move().
 */
#include "app/LoadHandler.h"

#include "BuildConfig.h"
#include "app/Frmhome.h"
#include "app/Twips.h"
#include "browser/contract/WebBrowser.h"
#include "config/Settings.h"
#include "app/WindowTexts.h"
#include "platform/ProgramTitle.h"

#include <QGuiApplication>
#include <QScreen>

namespace app {

namespace {

QSizeF pixelsToTwips(QSize pixels)
{
    return QSizeF(pixels.width() * TwipsPerPixel, pixels.height() * TwipsPerPixel);
}

void centreOnPrimaryScreen(Frmhome& window)
{
    // frameGeometry includes the title bar and borders, so the outer size is what gets centred.
    const QSizeF windowTwips = pixelsToTwips(window.frameGeometry().size());
    // The whole screen, not the part that panels leave free.
    const QSizeF screenTwips = pixelsToTwips(QGuiApplication::primaryScreen()->geometry().size());
    const QPointF topLeft = centredPositionTwips(screenTwips, windowTwips);
    window.move(twipsToPixels(topLeft.x()), twipsToPixels(topLeft.y()));
}

}  // namespace

QPointF centredPositionTwips(QSizeF screenTwips, QSizeF windowOuterTwips)
{
    // Half the spare room on each axis: a screen of 28800 x 16200 twips and a window of 4600 x
    // 5600 give a left of 12100 and a top of 5300.
    const float top = (float(screenTwips.height()) - float(windowOuterTwips.height())) / 2.0f;
    const float left = (float(screenTwips.width()) - float(windowOuterTwips.width())) / 2.0f;
    return QPointF(left, top);
}

void runLoadHandler(const LoadContext& context)
{
    centreOnPrimaryScreen(context.window);

    // Built from the three version parts: major 1, minor 0, revision 0 give the prefix followed by
    // "1.0.0".
    context.window.setLblversion(texts::VersionPrefix + QString::number(buildconfig::VersionMajor)
                                 + QLatin1Char('.') + QString::number(buildconfig::VersionMinor)
                                 + QLatin1Char('.') + QString::number(buildconfig::VersionRevision));
    context.window.setLblTitle(texts::TitlePrefix + platform::ProgramTitle);
    context.window.setLblmsg1(texts::LblMsg1);
    context.window.setLblmsg2(0, texts::LblMsg2Designer);
    context.window.setLblmsg2(1, texts::LblMsg2Publisher);
    context.window.setLblmsg2(2, texts::HomePagePrefix + context.settings.makerHomeUrl);

    // Unlocked by the page-load handler once the forum's login page is seen.
    context.window.setLoginButtonEnabled(false);

    context.forum.navigate(context.settings.forumLoginUrl);
    context.advertising.navigate(context.settings.adPageUrl);
    context.forum.setSilent(true);
    context.advertising.setSilent(true);

    // Runs last, once the window and both browsers are set up, since the check may end the
    // program.
    context.startupCheck();
}

}  // namespace app
