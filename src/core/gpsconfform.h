#pragma once

#include <QMainWindow>

class TGpsConfForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TGpsConfForm(QWidget* parent = nullptr);
    ~TGpsConfForm() override;
};
