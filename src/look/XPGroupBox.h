#pragma once

// TXPGroupBox: a rounded frame whose caption sits on its top border line.

#include "look/XPPanel.h"

class TXPGroupBox : public TXPCustomPanel
{
    Q_OBJECT
public:
    explicit TXPGroupBox(QWidget *parent = nullptr);
    static constexpr QSize NewSize{185, 105};

protected:
    void paintEvent(QPaintEvent *event) override;
};
