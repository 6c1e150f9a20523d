#pragma once

// Window tests reach a window's controls and actions by their object names, as a user reaches them
// by what they are, never through the window's members: controle<QLineEdit>(janela, "txtVideo"),
// acionar("mpopBiblioteca"), janelaAberta<TformBiblioteca>(). A find that does not come out with
// exactly one object fails the running test with what was looked for and where.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <exception>
#include <memory>
#include <source_location>
#include <utility>

namespace mirvane::teste {

// Thrown after a find has failed the running test, so that the test stops there instead of going on
// with a null pointer. A test function that lets it out ends the run (MIRVANE_TESTE_GUI turns it into
// a failed exit); in an event handler the application shows its text, as for any error.
class FalhaAchado : public std::exception {
public:
    explicit FalhaAchado(QByteArray texto) : texto_(std::move(texto)) {}
    const char* what() const noexcept override { return texto_.constData(); }

private:
    QByteArray texto_;
};

// Outside a test (a benchmark drives the windows too) there is no test to fail: the run stops there.
[[noreturn]] inline void falharAchado(const QString& texto, const std::source_location& onde) {
    const QByteArray t = texto.toUtf8();
    if (!QTest::currentTestFunction())
        qFatal("%s:%u: %s", onde.file_name(), onde.line(), t.constData());
    QTest::qFail(t.constData(), onde.file_name(), static_cast<int>(onde.line()));
    throw FalhaAchado(t);
}

// "TformBiblioteca "formBiblioteca"", for the messages.
inline QString descreverObjeto(const QObject* objeto) {
    if (!objeto)
        return QStringLiteral("no window");
    return QString::fromLatin1(objeto->metaObject()->className()) + QStringLiteral(" \"") +
           objeto->objectName() + u'"';
}

namespace detalhe {

// Everything named nome of type T under raiz: its children at every depth and its menus (with their
// actions), but not the other windows it owns (its dialogs, the results window), which are reached on
// their own.
template <typename T> void juntarAchados(const QObject* raiz, const QString& nome, QList<T*>& achados) {
    for (QObject* filho : raiz->children()) {
        if (auto* w = qobject_cast<QWidget*>(filho); w && w->isWindow() && !qobject_cast<QMenu*>(w))
            continue;
        if (filho->objectName() == nome)
            if (T* t = qobject_cast<T*>(filho))
                achados.append(t);
        juntarAchados(filho, nome, achados);
    }
}

} // namespace detalhe

// The one T named nome inside janela.
template <typename T>
T* controle(const QObject* janela, QAnyStringView nome,
            const std::source_location& onde = std::source_location::current()) {
    const QString n = nome.toString();
    const QString tipo = QString::fromLatin1(T::staticMetaObject.className());
    if (!janela)
        falharAchado(QStringLiteral("%1 \"%2\" looked for in no window").arg(tipo, n), onde);
    QList<T*> achados;
    detalhe::juntarAchados(janela, n, achados);
    if (achados.size() != 1)
        falharAchado(QStringLiteral("%1 %2 named \"%3\" in %4")
                         .arg(achados.isEmpty() ? QStringLiteral("no") : QString::number(achados.size()),
                              tipo, n, descreverObjeto(janela)),
                     onde);
    return achados.constFirst();
}

template <typename T, typename J>
T* controle(const std::unique_ptr<J>& janela, QAnyStringView nome,
            const std::source_location& onde = std::source_location::current()) {
    return controle<T>(janela.get(), nome, onde);
}

// The open windows (shown, at the top level) of class T; none is no failure.
template <typename T> QList<T*> janelasAbertas() {
    QList<T*> abertas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (T* t = qobject_cast<T*>(w); t && w->isVisible())
            abertas.append(t);
    return abertas;
}

// The one open window of class T.
template <typename T> T* janelaAberta(const std::source_location& onde = std::source_location::current()) {
    const QList<T*> abertas = janelasAbertas<T>();
    if (abertas.size() != 1)
        falharAchado(QStringLiteral("%1 open windows of class %2")
                         .arg(abertas.isEmpty() ? QStringLiteral("no") : QString::number(abertas.size()),
                              QString::fromLatin1(T::staticMetaObject.className())),
                     onde);
    return abertas.constFirst();
}

// The main window, found among the top-level windows (shown or not: compact mode hides it).
inline QWidget* janelaPrincipal(const std::source_location& onde = std::source_location::current()) {
    QList<QWidget*> achadas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == u"formPrincipalYTB")
            achadas.append(w);
    if (achadas.size() != 1)
        falharAchado(QStringLiteral("%1 main windows")
                         .arg(achadas.isEmpty() ? QStringLiteral("no") : QString::number(achadas.size())),
                     onde);
    return achadas.constFirst();
}

// A control of the main window.
template <typename T>
T* controle(QAnyStringView nome, const std::source_location& onde = std::source_location::current()) {
    return controle<T>(janelaPrincipal(onde), nome, onde);
}

// Chooses the action named nome, as a click on its menu entry would: a disabled one does nothing.
inline void acionar(const QObject* janela, QAnyStringView nome,
                    const std::source_location& onde = std::source_location::current()) {
    controle<QAction>(janela, nome, onde)->trigger();
}

template <typename J>
void acionar(const std::unique_ptr<J>& janela, QAnyStringView nome,
             const std::source_location& onde = std::source_location::current()) {
    acionar(janela.get(), nome, onde);
}

// An action of the main window or of its menus.
inline void acionar(QAnyStringView nome, const std::source_location& onde = std::source_location::current()) {
    acionar(janelaPrincipal(onde), nome, onde);
}

// Chooses item indice of the drop-down list named nome, as the user does: selected, then activated.
inline void escolherItem(const QObject* janela, QAnyStringView nome, int indice,
                         const std::source_location& onde = std::source_location::current()) {
    auto* lista = controle<QComboBox>(janela, nome, onde);
    lista->setCurrentIndex(indice);
    emit lista->activated(indice);
}

template <typename J>
void escolherItem(const std::unique_ptr<J>& janela, QAnyStringView nome, int indice,
                  const std::source_location& onde = std::source_location::current()) {
    escolherItem(janela.get(), nome, indice, onde);
}

// Clicks the button named nome with the mouse: a disabled one does nothing.
inline void clicar(const QObject* janela, QAnyStringView nome,
                   const std::source_location& onde = std::source_location::current()) {
    QTest::mouseClick(controle<QAbstractButton>(janela, nome, onde), Qt::LeftButton);
}

template <typename J>
void clicar(const std::unique_ptr<J>& janela, QAnyStringView nome,
            const std::source_location& onde = std::source_location::current()) {
    clicar(janela.get(), nome, onde);
}

// A button of the main window.
inline void clicar(QAnyStringView nome, const std::source_location& onde = std::source_location::current()) {
    clicar(janelaPrincipal(onde), nome, onde);
}

} // namespace mirvane::teste
