#include "nomesAcessiveis.h"

#include "nucleo/nucleo.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace mirvane {

namespace {

const char* const propriedadeMensagem = "mensagemNomeAcessivel";

void nomearControle(QWidget* controle, const Catalogo& catalogo) {
    const QVariant mensagem = controle->property(propriedadeMensagem);
    if (!mensagem.isValid())
        return;
    controle->setAccessibleName(comoNomeAcessivel(catalogo.texto(mensagem.toInt())));
}

} // namespace

QString comoNomeAcessivel(QString texto) {
    texto.remove(u'&');
    texto = texto.trimmed();
    // The full-width colon of Chinese and Japanese too.
    while (texto.endsWith(u':') || texto.endsWith(u'\uff1a'))
        texto.chop(1);
    return texto.trimmed();
}

void nomeAcessivel(QWidget* controle, int mensagem) {
    controle->setProperty(propriedadeMensagem, mensagem);
}

NomesAcessiveis::NomesAcessiveis(const Nucleo& nucleo, QObject* pai) : QObject(pai), nucleo_(nucleo) {
    qApp->installEventFilter(this);
    connect(&nucleo_, &Nucleo::idiomaMudou, this, [this] {
        for (QWidget* janela : QApplication::topLevelWidgets())
            nomear(janela);
    });
}

NomesAcessiveis::~NomesAcessiveis() {
    qApp->removeEventFilter(this);
}

void NomesAcessiveis::nomear(QWidget* raiz) const {
    const Catalogo& catalogo = nucleo_.catalogo();
    nomearControle(raiz, catalogo);
    for (QWidget* controle : raiz->findChildren<QWidget*>())
        nomearControle(controle, catalogo);
}

bool NomesAcessiveis::eventFilter(QObject* objeto, QEvent* evento) {
    // A window's controls as it shows, and a control made once its window showed (a new player browser).
    if (evento->type() == QEvent::Show && objeto->isWidgetType()) {
        auto* w = static_cast<QWidget*>(objeto);
        if (w->isWindow())
            nomear(w);
        else
            nomearControle(w, nucleo_.catalogo());
    }
    return QObject::eventFilter(objeto, evento);
}

} // namespace mirvane
