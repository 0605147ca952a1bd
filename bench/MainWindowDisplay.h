#pragma once

// The main window's display as the benchmarks show it: a loaded widget 193 x 65 pixels with five nine-segment
// cells, on a shown window of its own with the main window's margin of 8 pixels.

#include "display/IndicatorColors.h"
#include "display/QuelvorLiquidIndicator.h"

#include <QCoreApplication>
#include <QWidget>

struct MainWindowDisplay
{
    QWidget window;
    TQuelvorLiquidIndicator *lcd = new TQuelvorLiquidIndicator(&window);

    MainWindowDisplay()
    {
        using namespace BrevoloDisplay;
        window.resize(209, 81);
        lcd->setGeometry(QRect(QPoint(8, 8), QSize(193, 65)));
        lcd->setSignNumber(5);
        lcd->setIndicatorWidth(193);
        lcd->setIndicatorHeight(65);
        lcd->setIndicatorGap(4);
        lcd->setIndicatorstring(QStringLiteral("00:00"));
        lcd->setIndicatorKind(ik9segment);
        lcd->setOuterBevelWidth(1);
        lcd->setBevelColor(clBtnFace);
        lcd->setBackColor(clBtnFace);
        lcd->setNumberForeColor(clWindowText);
        lcd->setNumberBackColor(clBtnFace);
        lcd->Loaded();
        window.show();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
};
