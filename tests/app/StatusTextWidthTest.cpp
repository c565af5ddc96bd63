// Every status text fits the status label of the fixed-size window, drawn
// with the CJK font the packages bring (WenQuanYi Micro Hei) at the window's
// own font size.
#include "FrmhomeFixture.h"

#include "app/TrayLook.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QLabel>

namespace {

const QString CjkFont = QStringLiteral("WenQuanYi Micro Hei");

class StatusTextWidthTest : public FrmhomeFixture {
protected:
    void SetUp() override
    {
        if (!QFontDatabase::families().contains(CjkFont))
            GTEST_SKIP() << "the font " << CjkFont.toStdString() << " is not installed (fonts-wqy-microhei)";
        label = control<QLabel>(QStringLiteral("Label3"));
        QFont font = label->font();
        font.setFamily(CjkFont);
        label->setFont(font);
        window.show();
    }

    // The columns the drawn text reaches, found in the label's own rendering
    // on a wider canvas, so that nothing the label would clip is lost.
    int drawnWidth(const QString& text)
    {
        QLabel wide;
        wide.setFont(label->font());
        wide.setText(text);
        wide.resize(label->width() * 2, label->height());
        const QImage image = wide.grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, 0);
        int right = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != background)
                    right = std::max(right, x + 1);
            }
        }
        return right;
    }

    QLabel* label = nullptr;
};

}  // namespace

TEST_F(StatusTextWidthTest, EveryStatusTextFitsTheStatusLabel)
{
    ASSERT_EQ(QFontInfo(label->font()).family(), CjkFont);
    ASSERT_EQ(label->width(), 129);  // 1935 twips; the window cannot be widened
    for (const app::StatusLook& row : app::statusLooks()) {
        window.showStatus(row.status);
        EXPECT_LE(label->sizeHint().width(), label->width()) << row.status.toStdString();
        EXPECT_LE(drawnWidth(row.status), label->width()) << row.status.toStdString();
    }
}
