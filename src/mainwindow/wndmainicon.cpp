// The icon settings of the Main Settings tab: the controls that enable one another, the preview
// that renders from them, the picture, and the edits that change what a save renders.

#include "wndmain.h"

#include "colour/selectcolorbevel.h"
#include "icon/ccvicon.h"
#include "model/droptypes.h"
#include "platform/userinteraction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QPushButton>
#include <QSlider>

void WNDMain::startIconSettings()
{
    // A picture dropped on the preview is saved as the icon, like one chosen with the button.
    connect(CVIconRetina(), &cCVIcon::iconDropped, this, [this] { setWindowModified(true); });
}

// Every rendering of the preview, and the saved images, use the controls as they are now.
void WNDMain::CVIconRetina_GetImageSettings(cCVIcon *canvas)
{
    canvas->UseBackground = chkUseBackground()->isChecked();
    canvas->UseGradientBackground = chkUseGradient()->isChecked();
    canvas->BackColor1 = selColorBackground()->GetColor();
    canvas->BackColor2 = selColorBackground2()->GetColor();
    canvas->IconScale = sldIconScale()->value();
    canvas->borderSize = SldBorder()->value();
    canvas->BorderColor = selColorBorder()->GetColor();
    canvas->intGradientAngle = sldGradientAngle()->value();
    canvas->borderStyle = popBorderStyle()->currentIndex();
}

void WNDMain::chkUseBackground_Action(QCheckBox *box)
{
    CVIconRetina()->update();
    CVIcon()->update();
    const bool ticked = box->isChecked();
    // A swatch draws its face anew when enabled through DoEnable; a plain setEnabled would leave
    // the blank face of a disabled swatch.
    sldIconScale()->setEnabled(ticked);
    selColorBackground()->DoEnable(ticked);
    selColorBorder()->DoEnable(ticked);
    SldBorder()->setEnabled(ticked);
    const bool gradient = ticked && chkUseGradient()->isChecked();
    sldGradientAngle()->setEnabled(gradient);
    selColorBackground2()->DoEnable(gradient);
    // Disabled, the gradient box keeps its tick for when the background comes back.
    chkUseGradient()->setEnabled(ticked);
    setWindowModified(true);
}

void WNDMain::chkUseGradient_Action(QCheckBox *box)
{
    const bool ticked = box->isChecked();
    selColorBackground2()->DoEnable(ticked);
    sldGradientAngle()->setEnabled(ticked);
    CVIconRetina()->update();
    CVIcon()->update();
    setWindowModified(true);
}

// Pressed before the picker opens: the swatch still holds its old colour.
void WNDMain::selColorBackground_Action(SelectColorBevel *)
{
    CVIconRetina()->update();
    CVIcon()->update();
}

void WNDMain::selColorBackground_ColorChanged(SelectColorBevel *)
{
    CVIconRetina()->update();
    CVIcon()->update();
    setWindowModified(true);
}

void WNDMain::selColorBackground2_Action(SelectColorBevel *)
{
    CVIconRetina()->update();
    CVIcon()->update();
}

void WNDMain::selColorBackground2_ColorChanged(SelectColorBevel *)
{
    CVIconRetina()->update();
    CVIcon()->update();
    setWindowModified(true);
}

void WNDMain::selColorBorder_Action(SelectColorBevel *) {}

void WNDMain::selColorBorder_ColorChanged(SelectColorBevel *)
{
    CVIconRetina()->update();
    setWindowModified(true);
}

// The sliders report while they are dragged: each value repaints the preview.
void WNDMain::sldIconScale_ValueChanged(QSlider *)
{
    CVIconRetina()->update();
    CVIcon()->update();
    setWindowModified(true);
}

void WNDMain::SldBorder_ValueChanged(QSlider *)
{
    CVIconRetina()->update();
    setWindowModified(true);
}

void WNDMain::sldGradientAngle_ValueChanged(QSlider *)
{
    CVIconRetina()->update();
    setWindowModified(true);
}

void WNDMain::popBorderStyle_Change(QComboBox *)
{
    CVIconRetina()->update();
    setWindowModified(true);
}

void WNDMain::PushButton2_Action(QPushButton *)
{
    FileDialogRequest request;
    request.filter = DropTypes::filterText(DropTypes::All());
    request.startFolder = dialogFolderFor(this);
    request.parent = this;
    const QString file = userInteraction().openFile(request);
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull()) {
        userInteraction().message(QStringLiteral("Can't open the file as a picture."), QString(), QStringList(),
                                  this);
        return;
    }
    // Qt reads a name ending in "@2x" as a half-size picture; the canvas works in pixels.
    picture.setDevicePixelRatio(1.0);
    // The preview alone takes it: both saved images are rendered from the preview.
    CVIconRetina()->setMyIcon(picture);
    setWindowModified(true);
}
