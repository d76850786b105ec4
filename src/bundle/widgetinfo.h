#pragma once

#include "lists/controlxmlreader.h"
#include "lists/keptsetting.h"
#include "model/cpluginproperty.h"
#include "typedvalues/transportableitem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// Plain values of one widget's "info.xml", as the main window collects them from its controls
// and as the reader gives them back. Nothing here knows a widget.

// What the writer needs, each value exactly as the control holds it.
struct WidgetInfo
{
    QString PluginName;         // the "Widget Name" field
    QString PluginVersion;      // the "Version Number" field
    QString ApplicationVersion; // the "Minimum Quorvel Version" field
    // The settings list's block: cLSTMainProperties::AsCode(WidgetInfoXML::isOldHost(ApplicationVersion)).
    QString settingsBlock;
    // The control list's block: cLSTControlEditor::AsCode(); "" for a widget without controls.
    QString controlsBlock;
    int helpKind = kHelpURL;         // the selected row of the help-kind pop-up
    QString helpText;                // the help text area as typed; the writer trims it
    bool includeApplyButton = false; // "Include Apply Button"
};

// One stored setting of the settings block, ready to become a row of the settings list.
struct WidgetSettingEntry
{
    QString key;  // the key as the file stores it
    QString name; // the name cell: the display name of the definition of that key, else the key
    // The definition whose internal name is the key (any letter case); nullptr when none.
    std::shared_ptr<cPluginProperty> definition;
    // The stored typed value, the last element of the item that reads as one; nil when none does.
    TransportableItemPtr value;
    // The value cell: a check box for a stored boolean, else text of the list's default kind
    // (a string's text, an integer in decimal, an array's strings joined by LF, "" otherwise).
    bool isCheckBox = false;
    bool checked = false;
    QString text;
    // True when the item held its key and one value of a kind the setting's cell shows exactly,
    // with nothing beside them but layout (comments, processing instructions, blanks), under a
    // key not met before in the file. Settings not read whole are named to the designer.
    bool readWhole = true;
    // The item as the file held it, for saving to write back until the setting is given a value:
    // for every setting not read whole, and for every setting without definition.
    std::optional<KeptSetting> kept;
};

// What a definition file holds, in plain values.
struct WidgetInfoContent
{
    // The identity texts as stored, untrimmed; "" when the file has no such element.
    QString PluginName;
    QString PluginVersion;
    QString ApplicationVersion;
    // The settings of every "dict" block, in file order.
    QList<WidgetSettingEntry> settings;
    // Each "options" element as XML text, in file order, for cLSTControlEditor::FromCode (when
    // read as text).
    QStringList optionsBlocks;
    // The controls and window options of every "options" element, in file order, for
    // cLSTControlEditor::FromCode (when read as controls): one result however many blocks.
    ReadControls controls;
    // What the "windowOption" elements of those blocks set, applied in file order. The main window
    // gets the same through cLSTControlEditor::ParseWindowOption; this copy serves readers
    // without a control list.
    WindowOptions windowOptions;
};
