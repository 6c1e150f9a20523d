#include "frmOpcao.h"

#include "dialogos.h"
#include "frmAguarde.h"
#include "imagens.h"
#include "janelaModal.h"
#include "nomesAcessiveis.h"
#include "secaoYouTube.h"

#include "base/gravacaoSegura.h"
#include "base/pastas.h"
#include "biblioteca/manutencaoBanco.h"
#include "nucleo/nucleo.h"
#include "programa/opcoes.h"
#include "youtube/servico.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QVBoxLayout>

namespace mirvane {

namespace {

// The 352 of the designed width less the side margins of 24 and 23.
constexpr int larguraConteudo = 305;

// A check box draws its text on one line: the breaks go into the text, at the words that fit.
QString quebrarEmLinhas(const QString& texto, const QFont& fonte, int largura) {
    // The layout is used only to find where the words wrap; nothing is drawn from it. The font has
    // to be the one the check box paints with, or the breaks fall in the wrong places.
    QTextLayout disposicao(texto, fonte);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WordWrap);
    disposicao.setTextOption(opcao);
    QStringList linhas;
    disposicao.beginLayout();
    for (QTextLine linha = disposicao.createLine(); linha.isValid(); linha = disposicao.createLine()) {
        // The width has to be set before the line's start and length are read, since it decides
        // how many words the line takes. Trimming then drops the space left at the break.
        linha.setLineWidth(largura);
        linhas.append(texto.mid(linha.textStart(), linha.textLength()).trimmed());
    }
    disposicao.endLayout();
    return linhas.join(u'\n');
}

QPushButton* botao(QWidget* pai, const QString& nome) {
    auto* b = new QPushButton(pai);
    b->setObjectName(nome);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* rotuloQuebrado(QWidget* pai, const QString& nome, const QRect& lugar) {
    auto* r = new QLabel(pai);
    r->setObjectName(nome);
    r->setWordWrap(true);
    r->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    r->setGeometry(lugar);
    return r;
}

} // namespace

TformOpcao::TformOpcao(Nucleo& nucleo, QWidget* pai)
    : QDialog(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), nucleo_(nucleo) {
    setObjectName(QStringLiteral("formOpcao"));

    // One column at the designed places (352 by 320); blocks added later go under the library box
    // and the window grows with them.
    coluna_ = new QVBoxLayout(this);
    coluna_->setSizeConstraint(QLayout::SetFixedSize);
    coluna_->setContentsMargins(24, 29, 23, 22);
    coluna_->setSpacing(0);

    labelTemplate = new QLabel(this);
    labelTemplate->setObjectName(QStringLiteral("labelTemplate"));
    labelTemplate->setFixedSize(larguraConteudo, 16);
    coluna_->addWidget(labelTemplate);
    coluna_->addSpacing(3);

    cmbTemplate = new QComboBox(this);
    labelTemplate->setBuddy(cmbTemplate);
    nomeAcessivel(cmbTemplate, 150);
    cmbTemplate->setObjectName(QStringLiteral("cmbTemplate"));
    cmbTemplate->setProperty("fundoClaro", true);
    cmbTemplate->setFixedSize(larguraConteudo, 22);
    coluna_->addWidget(cmbTemplate);
    coluna_->addSpacing(18);

    ckbLimpar = new QCheckBox(this);
    nomeAcessivel(ckbLimpar, 151);
    ckbLimpar->setObjectName(QStringLiteral("ckbLimpar"));
    ckbLimpar->setCursor(Qt::PointingHandCursor);
    ckbLimpar->setFixedSize(larguraConteudo, 34);
    coluna_->addWidget(ckbLimpar);
    coluna_->addSpacing(14);

    groupBD = new QGroupBox(this);
    groupBD->setObjectName(QStringLiteral("groupBD"));
    groupBD->setFixedSize(larguraConteudo, 105);
    btnCompatar = botao(groupBD, QStringLiteral("btnCompatar"));
    btnCompatar->setGeometry(11, 31, 102, 25);
    labelCompactar = rotuloQuebrado(groupBD, QStringLiteral("labelCompactar"), QRect(121, 30, 136, 26));
    btnReparar = botao(groupBD, QStringLiteral("btnReparar"));
    btnReparar->setGeometry(11, 64, 102, 25);
    labelReparo = rotuloQuebrado(groupBD, QStringLiteral("labelReparo"), QRect(121, 62, 168, 26));
    coluna_->addWidget(groupBD);
    posicaoSecoes_ = coluna_->count();
    coluna_->addSpacing(24);

    auto* linhaBotoes = new QHBoxLayout;
    linhaBotoes->setSpacing(6);
    btnOK = botao(this, QStringLiteral("btnOK"));
    btnOK->setIcon(icone16(8));
    btnOK->setFixedSize(116, 33);
    btnOK->setDefault(true);
    btnCancelar = botao(this, QStringLiteral("btnCancelar"));
    btnCancelar->setIcon(icone16(9));
    btnCancelar->setFixedSize(116, 33);
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(btnOK);
    linhaBotoes->addWidget(btnCancelar);
    linhaBotoes->addStretch(1);
    coluna_->addLayout(linhaBotoes);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCompatar, &QPushButton::clicked, this, &TformOpcao::btnCompatarClick);
    connect(btnReparar, &QPushButton::clicked, this, &TformOpcao::btnRepararClick);
}

void TformOpcao::preparar(const Catalogo& catalogo, bool limpaCampo, const QString& templateGuardado) {
    setWindowTitle(catalogo.texto(157));
    ckbLimpar->setChecked(limpaCampo);

    listaTemplate = listarTemplates(pastaAplicativo() + QStringLiteral("templates_search/"), catalogo.id());
    const QStringList titulos = titulosEmOrdem(listaTemplate);
    cmbTemplate->clear();
    cmbTemplate->addItems(titulos);
    const std::optional<QString> atual = tituloTemplateAtual(templateGuardado, listaTemplate);
    cmbTemplate->setCurrentIndex(atual ? static_cast<int>(titulos.indexOf(*atual)) : -1);

    labelTemplate->setText(catalogo.texto(150));
    const int recuo = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, ckbLimpar) +
                      style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, ckbLimpar) + 4;
    ckbLimpar->setText(quebrarEmLinhas(catalogo.texto(151), ckbLimpar->font(), larguraConteudo - recuo));
    groupBD->setTitle(catalogo.texto(152));
    btnCompatar->setText(catalogo.texto(153));
    btnReparar->setText(catalogo.texto(154));
    btnOK->setText(catalogo.texto(54));
    btnCancelar->setText(catalogo.texto(55));
    labelCompactar->setText(catalogo.texto(155));
    labelReparo->setText(catalogo.texto(156));
}

std::optional<QString> TformOpcao::templateEscolhido() const {
    if (cmbTemplate->currentIndex() < 0)
        return std::nullopt;
    return arquivoTemplate(cmbTemplate->currentText(), listaTemplate);
}

// Each block takes two layout items, a gap of 14 and the widget, so the position moves by 2. The
// first goes in at 7 and 8, the next at 9 and 10, which keeps the blocks in the order they were
// added.
void TformOpcao::adicionarSecao(QWidget* secao) {
    coluna_->insertSpacing(posicaoSecoes_, 14);
    coluna_->insertWidget(posicaoSecoes_ + 1, secao);
    posicaoSecoes_ += 2;
}

void TformOpcao::btnCompatarClick() {
    // Said in the sizes on disk before and after (the file and its write-ahead log), in the language's
    // units.
    const auto tamanho = [](const QString& arquivo) {
        return QFileInfo(arquivo).size() + QFileInfo(arquivo + QStringLiteral("-wal")).size();
    };
    qint64 antes = 0, depois = 0;
    if (!executarManutencao(QStringLiteral("compact library"), 158, [&](const QString& arquivo) {
            antes = tamanho(arquivo);
            compactarBancoDados(arquivo);
            depois = tamanho(arquivo);
        }))
        return;
    const QLocale local;
    dialogos::informacao(this, nucleo_.catalogo().formatar(
                                   636, {local.formattedDataSize(antes), local.formattedDataSize(depois)}));
}

void TformOpcao::btnRepararClick() {
    // A sound file ends in silence; a rebuilt one says what was lost and where the old file went; a
    // failure is message 159.
    ResultadoReparo resultado;
    if (!executarManutencao(QStringLiteral("repair library"), 156,
                            [&resultado](const QString& arquivo) { resultado = repararBancoDados(arquivo); }))
        return;
    if (!resultado.refeito)
        return dialogos::informacao(this, nucleo_.catalogo().texto(637));
    const QString quebra = QStringLiteral("\r\n");
    dialogos::aviso(this, nucleo_.catalogo().formatar(
                              230, {quebra, quebra, QString::number(resultado.linhasCopiadas), quebra,
                                    QString::number(resultado.linhasIlegiveis + resultado.linhasRecusadas),
                                    quebra, QDir::toNativeSeparators(resultado.copia)}));
}

bool TformOpcao::executarManutencao(const QString& comando, int mensagem,
                                    const std::function<void(const QString&)>& operacao) {
    auto vez = nucleo_.ocupacao().ocupar(comando);
    if (!vez)
        return false;
    bool falhou = false;
    QString motivo;
    {
        // Every other window is disabled while the file is closed, so nothing else can reach it; the
        // work runs on a worker thread and the wait window keeps moving.
        EsperaVisivel espera(nucleo_.catalogo(), nucleo_.catalogo().texto(mensagem), true);
        try {
            ConexaoBiblioteca& biblioteca = nucleo_.biblioteca();
            const QString arquivo = biblioteca.arquivo();
            biblioteca.comArquivoFechado([&] { aguardarTrabalho([&] { operacao(arquivo); }); });
        } catch (const ErroGravacao& e) {
            // A copy that could not be written says why (a full disk, above all).
            falhou = true;
            motivo = motivoGravacao(nucleo_.catalogo(), e);
        } catch (const std::exception&) {
            falhou = true;
        }
    }
    // Shown once the file is open again and the windows are back, so the box is not left disabled.
    vez->liberar();
    if (falhou)
        dialogos::erro(this, nucleo_.catalogo().texto(159) +
                                 (motivo.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + motivo));
    return !falhou;
}

void TformOpcao::executar(Nucleo& nucleo, QWidget* dono) {
    Configuracao& config = nucleo.configuracao();
    using Chave = Configuracao::Chave;
    const Catalogo& idioma = nucleo.catalogo();
    TformOpcao dialogo(nucleo, dono);
    dialogo.preparar(idioma, config.booleano(Chave::limparCampo), config.texto(Chave::modeloPesquisa));
    // The YouTube service and the key as stored (the key of the environment is not written back).
    auto* youtube = new SecaoYouTube(nucleo, &dialogo);
    const EscolhaServico guardado = config.escolhaServico(false);
    youtube->preparar(idioma, guardado);
    dialogo.adicionarSecao(youtube);
    if (executarModal(dono, dialogo) != QDialog::Accepted)
        return;
    bool gravado = config.gravarBooleano(Chave::limparCampo, dialogo.ckbLimpar->isChecked());
    // With no item selected (no templates, or a stored file that is gone) the stored choice stays.
    if (const std::optional<QString> escolhido = dialogo.templateEscolhido())
        gravado = config.gravarTexto(Chave::modeloPesquisa, *escolhido) && gravado;
    // The windows follow a change of service (the address box's mode, the results' orders).
    const EscolhaServico escolha = youtube->escolha();
    if (escolha.servico != guardado.servico || escolha.chave != guardado.chave ||
        escolha.instancia != guardado.instancia)
        gravado = config.gravarEscolhaServico(escolha) && gravado;
    if (!gravado)
        dialogos::erro(dono, nucleo.textoConfiguracaoNaoGravada());
}

} // namespace mirvane
