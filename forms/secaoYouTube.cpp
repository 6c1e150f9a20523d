#include "secaoYouTube.h"

#include "nucleo/cursorEspera.h"
#include "nucleo/nucleo.h"
#include "unitFuncoes.h"
#include "nomesAcessiveis.h"
#include "youtube/servicos.h"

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

SecaoYouTube::SecaoYouTube(Nucleo& nucleo, QWidget* pai) : QGroupBox(pai), nucleo_(nucleo) {
    setObjectName(QStringLiteral("groupYouTube"));
    setFixedSize(305, 194);

    labelServico = rotulo(this, "labelServico", QRect(11, 26, 80, 22), false);
    cmbServico = new QComboBox(this);
    cmbServico->setObjectName(QStringLiteral("cmbServico"));
    nomeAcessivel(cmbServico, 175);
    labelServico->setBuddy(cmbServico);
    cmbServico->setProperty("fundoClaro", true);
    cmbServico->setGeometry(95, 26, 199, 22);
    // In the order of nomesServicos(); texts from the catalogue.
    for (const QString& nome : nomesServicos())
        cmbServico->addItem(QString(), nome);

    labelChave = rotulo(this, "labelChave", QRect(11, 56, 80, 21), false);
    txtChave = new QLineEdit(this);
    txtChave->setObjectName(QStringLiteral("txtChave"));
    txtChave->setGeometry(95, 56, 199, 21);
    // The key is shown only while it is being typed.
    txtChave->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    // The instance takes the key's place when Invidious is chosen.
    labelInstancia = rotulo(this, "labelInstancia", QRect(11, 56, 80, 21), false);
    txtInstancia = new QLineEdit(this);
    txtInstancia->setObjectName(QStringLiteral("txtInstancia"));
    txtInstancia->setGeometry(95, 56, 199, 21);
    txtInstancia->setPlaceholderText(QStringLiteral("https://"));

    btnTestarChave = new QPushButton(this);
    btnTestarChave->setObjectName(QStringLiteral("btnTestarChave"));
    btnTestarChave->setCursor(Qt::PointingHandCursor);
    btnTestarChave->setGeometry(11, 87, 102, 25);
    labelResultadoChave = rotulo(this, "labelResultadoChave", QRect(11, 115, 286, 34), true);
    labelNotaChave = rotulo(this, "labelNotaChave", QRect(11, 152, 286, 34), true);

    connect(btnTestarChave, &QPushButton::clicked, this, &SecaoYouTube::btnTestarChaveClick);
    connect(txtChave, &QLineEdit::textChanged, labelResultadoChave, &QLabel::clear);
    connect(txtInstancia, &QLineEdit::textChanged, labelResultadoChave, &QLabel::clear);
    connect(cmbServico, &QComboBox::currentIndexChanged, this, [this] {
        labelResultadoChave->clear();
        mostrarServico();
    });
}

// Keeps a pointer to the catalogue, which must therefore outlive its use here; call again to
// change the texts.
void SecaoYouTube::preparar(const Catalogo& catalogo, const EscolhaServico& escolha) {
    catalogo_ = &catalogo;
    setTitle(catalogo.texto(174));
    labelServico->setText(catalogo.texto(175));
    for (int i = 0; i < cmbServico->count(); ++i)
        cmbServico->setItemText(i, catalogo.texto(mensagemNomeServico(cmbServico->itemData(i).toString())));
    labelChave->setText(catalogo.texto(178));
    labelInstancia->setText(catalogo.texto(332));
    txtChave->setText(escolha.chave);
    txtInstancia->setText(escolha.instancia);
    // A service not in the list gives indexOf -1, and qMax turns that into 0, the first entry.
    cmbServico->setCurrentIndex(qMax(0, int(nomesServicos().indexOf(escolha.servico))));
    // Called explicitly because setCurrentIndex sends no signal when the index stays the same, and
    // the texts still have to be set.
    mostrarServico();
    labelResultadoChave->clear();
}

// Three cases: "invidious" shows the instance row and the test button, "web" shows neither row nor
// button, and any other service shows the key row and the button. Visibility is set even before
// there is a catalogue; texts wait for it.
void SecaoYouTube::mostrarServico() {
    const QString servico = cmbServico->currentData().toString();
    const bool invidious = servico == QLatin1String("invidious");
    const bool web = servico == QLatin1String("web");
    labelChave->setVisible(!invidious && !web);
    txtChave->setVisible(!invidious && !web);
    labelInstancia->setVisible(invidious);
    txtInstancia->setVisible(invidious);
    btnTestarChave->setVisible(!web);
    if (!catalogo_)
        return;
    btnTestarChave->setText(catalogo_->texto(invidious ? 333 : 179));
    // While the environment gives a key, it is the one used, whatever the box holds.
    if (web)
        labelNotaChave->setText(catalogo_->texto(339));
    else if (invidious)
        labelNotaChave->setText(catalogo_->texto(349));
    else
        labelNotaChave->setText(qEnvironmentVariable("MIRVANE_YOUTUBE_KEY").trimmed().isEmpty()
                                    ? catalogo_->texto(187)
                                    : catalogo_->texto(188));
}

// Trims the boxes and removes every slash at the end of the instance, so "host//" becomes "host".
EscolhaServico SecaoYouTube::escolha() const {
    EscolhaServico e;
    e.servico = cmbServico->currentData().toString();
    e.chave = chaveEscolhida();
    e.instancia = txtInstancia->text().trimmed();
    while (e.instancia.endsWith(u'/'))
        e.instancia.chop(1);
    return e;
}

QString SecaoYouTube::chaveEscolhida() const {
    return txtChave->text().trimmed();
}

void SecaoYouTube::btnTestarChaveClick() {
    auto vez = nucleo_.ocupacao().ocupar(QStringLiteral("test key"));
    if (!vez)
        return;
    // Held, with the hourglass, until the answer is in or the options are closed.
    struct TesteEmCurso {
        explicit TesteEmCurso(Ocupacao v) : vez(std::move(v)) {}
        Ocupacao vez;
        CursorEspera cursor;
    };
    auto emCurso = std::make_shared<TesteEmCurso>(std::move(*vez));
    // What is tried is what the boxes hold now, not what is stored.
    const std::shared_ptr<ServicoYouTube> servico = novoServicoYouTube(escolha());
    const bool instancia = escolha().servico == QLatin1String("invidious");
    labelResultadoChave->setText(catalogo_ ? catalogo_->texto(instancia ? 334 : 180) : QString());
    btnTestarChave->setEnabled(false);
    servico->testar(nucleo_.rede(), this, [this, emCurso, servico](ResultadoTeste resultado) {
        emCurso->cursor.restaurar();
        emCurso->vez.liberar();
        btnTestarChave->setEnabled(true);
        labelResultadoChave->setText(catalogo_ ? catalogo_->texto(resultado.mensagem) : QString());
    });
}

} // namespace mirvane
