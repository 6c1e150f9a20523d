#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace mirvane {

class Nucleo;

// What a screen reader says each control is, from the catalogue in the language in use. A window keeps
// with a control the message that names it (nomeAcessivel, where the control is made); the program's one
// NomesAcessiveis, which the main window makes, gives each its name when it or its window shows and again
// after every change of language. Controls whose own text says what they are (a button's caption, a
// check box's label) need none: the screen reader reads that text.
void nomeAcessivel(QWidget* controle, int mensagem);
// A text of the catalogue as a name: without a shortcut's "&" and a label's colon ("&Date:" reads "Date").
QString comoNomeAcessivel(QString texto);

class NomesAcessiveis : public QObject {
    Q_OBJECT
public:
    NomesAcessiveis(const Nucleo& nucleo, QObject* pai);
    ~NomesAcessiveis() override;

    // raiz and every control under it that keeps a message, named in the language in use.
    void nomear(QWidget* raiz) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    const Nucleo& nucleo_;
};

} // namespace mirvane
