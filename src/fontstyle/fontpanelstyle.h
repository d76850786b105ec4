#pragma once

#include "serializableobject.h"
#include "stylerun.h"

#include "model/mcallback.h"
#include "platform/colorvalue.h"

#include <QDomElement>
#include <memory>

// The text style of a Select Font control. Stored as FontStyleValue: the Base64 of the XML text
// of the element that asXML gives.
class FontPanelStyle : public SerializableObject
{
public:
    FontPanelStyle();
    // Reads a FontStyleValue; a text of fewer than 11 bytes keeps the initial values.
    // Raises UnsupportedFormatException when the value is not Base64 of well-formed XML.
    explicit FontPanelStyle(const QString &fontStyleValue);
    explicit FontPanelStyle(const StyleRun &run);
    // A null element raises NilObjectException.
    explicit FontPanelStyle(const QDomElement &element);

    QString AsCSS() const;
    QDomElement asXML();
    std::shared_ptr<FontPanelStyle> Copy() const;
    bool IsSame(FontPanelStyle *other);
    void SetAlignment(const QString &alignment);

    // The stored text of this record.
    QString FontStyleValue();

    QList<PropertyDescription> propertyDescriptions() override;

    ColorValue BackColor = ColorValue::fromRgb(255, 255, 255);
    bool Bold = false;
    QString FontFamily;
    QString FontName;
    qint64 FontSize = 10;
    ColorValue ForeColor = ColorValue::fromRgb(0, 0, 0);
    bool Italic = false;
    std::shared_ptr<CallBackDictionary> m_googleFonts;
    bool Strikethru = false;
    qint64 TextAlign = 0;
    bool TextShadow = false;
    qint64 TextShadowAngle = 0;
    ColorValue TextShadowColor = ColorValue::fromRgb(0, 0, 0);
    qint64 TextShadowDistance = 0;
    qint64 TextShadowOpacity = 0;
    qint64 TextShadowSpread = 0;
    bool Underline = false;

private:
    void readElement(const QDomElement &element);
};
