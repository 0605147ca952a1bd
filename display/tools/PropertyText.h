#pragma once

// Property values of the segment display written as text, the way indicator-render takes them: enumerations by
// the names of their values, whole numbers in decimal, colours as numbers or by their VCL names, materials as
// image files, strings as they stand.

#include "display/tools/RenderOptions.h"

#include <QMetaObject>
#include <QMetaProperty>
#include <QVariant>

#include <optional>
#include <vector>

// A published property and the value to write through it.
struct PropertyWrite
{
    QMetaProperty property;
    QVariant value;
};

// The value of `text` for the property, or nothing with `error` saying why:
// - an enumeration takes the name of one of its values (ik9segment, bkNone, csMoray);
// - int takes a decimal whole number, a sign allowed;
// - uint is a colour, 0x00BBGGRR: decimal, hexadecimal after "0x", or a VCL name (clRed, clBtnFace);
// - QImage is a material, read from the image file named by the text;
// - QString is the text itself.
std::optional<QVariant> PropertyValueFromText(const QMetaProperty &property, const QString &text, QString &error);

// The writes for the assignments, in their order, against the properties that `meta` itself declares (inherited
// ones such as a widget's geometry are not published by the display). Nothing on the first bad assignment, with
// `error` naming it.
std::optional<std::vector<PropertyWrite>>
ResolveAssignments(const QMetaObject &meta, const std::vector<PropertyAssignment> &assignments, QString &error);
