#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

class QLabel;
class QPushButton;
class QThreadPool;
class QTimer;

namespace mirvane {

class Catalogo;

// The moving bar of the wait window. Its place is worked out from the time elapsed, so after a
// stretch without repaints it is drawn where it would have been, not where it stopped.
class IndicadorEspera : public QWidget {
    Q_OBJECT
public:
    explicit IndicadorEspera(QWidget* pai);
    // Timer ticks seen since the window opened (tests watch it to see that the bar moved).
    int passos() const { return passos_; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QTimer* relogio_;
    QElapsedTimer decorrido_;
    int passos_ = 0;
};

// The small window shown while the library is busy. It is not modal: mostrarAguarde() disables the
// other windows instead, and fecharAguarde() gives them back.
class TformAguarde : public QDialog {
    Q_OBJECT
public:
    TformAguarde();

    IndicadorEspera* animacaoEspera;
    QLabel* labelInfo;
    // Shown under the text while the wait may be given up (permitirCancelar).
    QPushButton* btnCancelar;
    // Set by mostrarAguarde(): the work of the wait may go to a worker thread (aguardarTrabalho).
    bool animacaoAssincrona = false;

    // Shows Cancel (Esc does the same) while the work may be given up: cancelar runs once, at the first
    // click or Esc, and the command then ends its work as soon as it can. An empty function takes it away.
    void permitirCancelar(std::function<void()> cancelar);

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    friend void mostrarAguarde(const Catalogo&, const QString&, bool);
    friend void fecharAguarde();
    void cancelarClick();
    QList<QPointer<QWidget>> desabilitadas_;
    QPointer<QWidget> ativaAntes_;
    std::function<void()> cancelar_;
    bool fechando_ = false;
};

// Shows the wait window (one at most: a second call only changes its text), centred on the desktop,
// with every other window of the program disabled until fecharAguarde(); captioned in the language
// idioma (message 97).
void mostrarAguarde(const Catalogo& idioma, const QString& mensagem, bool animacaoAssincrona);
void mensagemAguarde(const QString& mensagem);
void fecharAguarde();
// The wait window while it is shown, else nullptr.
TformAguarde* formAguarde();

// Keeps the wait window up for one scope, errors included; with cancelar, the window has a Cancel that
// runs it (permitirCancelar).
class EsperaVisivel {
public:
    EsperaVisivel(const Catalogo& idioma, const QString& mensagem, bool animacaoAssincrona,
                  std::function<void()> cancelar = {}) {
        mostrarAguarde(idioma, mensagem, animacaoAssincrona);
        if (cancelar)
            formAguarde()->permitirCancelar(std::move(cancelar));
    }
    ~EsperaVisivel() { fecharAguarde(); }
    EsperaVisivel(const EsperaVisivel&) = delete;
    EsperaVisivel& operator=(const EsperaVisivel&) = delete;
};

// Runs trabalho to its end. While the wait window is shown with the asynchronous flag, trabalho runs
// on a worker thread and this thread waits in an event loop, so the window keeps repainting and its
// bar keeps moving; trabalho must then touch nothing of the user-interface thread (a database
// connection of its own, no widgets). Otherwise trabalho runs here. Its exception is thrown again
// here, on the calling thread.
void aguardarTrabalho(const std::function<void()>& trabalho);
// The same, for work that needs what lives on the thread of that pool (a database connection made
// there): trabalho always runs on the pool, and this thread waits in an event loop while the wait
// window is up with the asynchronous flag, or simply blocks otherwise.
void aguardarTrabalho(QThreadPool& pool, const std::function<void()>& trabalho);

template <typename Funcao> auto aguardarResultado(Funcao&& trabalho) -> std::invoke_result_t<Funcao&> {
    std::optional<std::invoke_result_t<Funcao&>> resultado;
    aguardarTrabalho([&] { resultado.emplace(trabalho()); });
    return std::move(*resultado);
}

} // namespace mirvane
