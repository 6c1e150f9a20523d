#include "secaoYouTube.h"

#include "cursorEspera.h"
#include "ocupacao.h"
#include "unitFuncoes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <utility>

namespace mirvane {

namespace {

QLabel* rotulo(QWidget* pai, const char* nome, const QRect& lugar, bool quebra) {
    auto* r = new QLabel(pai);
    r->setObjectName(QLatin1String(nome));
    r->setWordWrap(quebra);
    r->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    r->setGeometry(lugar);
    return r;
}

} // namespace

SecaoYouTube::SecaoYouTube(QNetworkAccessManager& cliente, QWidget* pai) : QGroupBox(pai), cliente_(cliente) {
    setObjectName(QStringLiteral("groupYouTube"));
    setFixedSize(305, 194);

    labelServico = rotulo(this, "labelServico", QRect(11, 26, 80, 22), false);
    cmbServico = new QComboBox(this);
    cmbServico->setObjectName(QStringLiteral("cmbServico"));
    cmbServico->setProperty("fundoClaro", true);
    cmbServico->setGeometry(95, 26, 199, 22);
    cmbServico->addItems({QString(), QString()}); // v3, then v2; texts from the catalogue

    labelChave = rotulo(this, "labelChave", QRect(11, 56, 80, 21), false);
    txtChave = new QLineEdit(this);
    txtChave->setObjectName(QStringLiteral("txtChave"));
    txtChave->setGeometry(95, 56, 199, 21);
    // The key is shown only while it is being typed.
    txtChave->setEchoMode(QLineEdit::PasswordEchoOnEdit);

    btnTestarChave = new QPushButton(this);
    btnTestarChave->setObjectName(QStringLiteral("btnTestarChave"));
    btnTestarChave->setCursor(Qt::PointingHandCursor);
    btnTestarChave->setGeometry(11, 87, 102, 25);
    labelResultadoChave = rotulo(this, "labelResultadoChave", QRect(11, 115, 286, 34), true);
    labelNotaChave = rotulo(this, "labelNotaChave", QRect(11, 152, 286, 34), true);

    connect(btnTestarChave, &QPushButton::clicked, this, &SecaoYouTube::btnTestarChaveClick);
    connect(txtChave, &QLineEdit::textChanged, labelResultadoChave, &QLabel::clear);
}

void SecaoYouTube::preparar(const Catalogo& catalogo, Servico servico, const QString& chave) {
    catalogo_ = &catalogo;
    setTitle(catalogo.texto(174));
    labelServico->setText(catalogo.texto(175));
    cmbServico->setItemText(0, catalogo.texto(176));
    cmbServico->setItemText(1, catalogo.texto(177));
    cmbServico->setCurrentIndex(servico == Servico::v2 ? 1 : 0);
    labelChave->setText(catalogo.texto(178));
    txtChave->setText(chave);
    btnTestarChave->setText(catalogo.texto(179));
    labelResultadoChave->clear();
    // While the environment gives a key, it is the one used, whatever the box holds.
    labelNotaChave->setText(qEnvironmentVariable("MIRVANE_YOUTUBE_KEY").trimmed().isEmpty()
                                ? catalogo.texto(187)
                                : catalogo.texto(188));
}

Servico SecaoYouTube::servicoEscolhido() const {
    return cmbServico->currentIndex() == 1 ? Servico::v2 : Servico::v3;
}

QString SecaoYouTube::chaveEscolhida() const {
    return txtChave->text().trimmed();
}

void SecaoYouTube::btnTestarChaveClick() {
    auto vez = ocupar(QStringLiteral("test key"));
    if (!vez)
        return;
    // Held, with the hourglass, until the answer is in or the options are closed.
    struct TesteEmCurso {
        explicit TesteEmCurso(Ocupacao v) : vez(std::move(v)) {}
        Ocupacao vez;
        CursorEspera cursor;
    };
    auto emCurso = std::make_shared<TesteEmCurso>(std::move(*vez));
    labelResultadoChave->setText(catalogo_ ? catalogo_->texto(180) : QString());
    btnTestarChave->setEnabled(false);
    testarChave(cliente_, chaveEscolhida(), this, [this, emCurso](ResultadoChave resultado) {
        emCurso->cursor.restaurar();
        emCurso->vez.liberar();
        btnTestarChave->setEnabled(true);
        labelResultadoChave->setText(catalogo_ ? catalogo_->texto(mensagemResultadoChave(resultado))
                                               : QString());
    });
}

} // namespace mirvane
