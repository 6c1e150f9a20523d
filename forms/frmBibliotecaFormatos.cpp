// The library window's commands on other players' lists: import a file of any format the readers know
// (playlists, histories, subscriptions), and export a category, a library or everything in the formats
// other programs read.
#include "janelaModal.h"
#include "base/catalogo.h"
#include "base/gravacaoSegura.h"
#include "base/pastas.h"
#include "base/textoJson.h"
#include "dialogos.h"
#include "formatos/consultaLote.h"
#include "formatos/exportacao.h"
#include "formatos/importacaoBiblioteca.h"
#include "frmAguarde.h"
#include "frmBiblioteca.h"
#include "frmVideoCanal.h"
#include "resumoImportacao.h"
#include "nucleo/nucleo.h"
#include "youtube/apiV3.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

// Goes between the parts of a message and is also handed to message 374 as a value, so the breaks
// inside that text come from here.
const QString quebra = u"\r\n"_s;

// The wait window's count of a long step, at a pace the eye can read; the user interface handles its
// events at every call.
class Contagem {
public:
    // cancelado, when given, is the wait window's Cancel: once it is set the count throws ErroCancelado.
    Contagem(const Catalogo& idioma, int mensagem, const bool* cancelado = nullptr)
        : idioma_(idioma), mensagem_(mensagem), cancelado_(cancelado) {}
    void operator()(int feitos, int total) {
        QCoreApplication::processEvents();
        if (cancelado_ && *cancelado_)
            throw ErroCancelado();
        if (relogio_.isValid() && relogio_.elapsed() < 40 && feitos < total)
            return;
        relogio_.start();
        mensagemAguarde(idioma_.formatar(mensagem_, {QString::number(feitos), QString::number(total)}));
    }

private:
    const Catalogo& idioma_;
    int mensagem_;
    const bool* cancelado_;
    QElapsedTimer relogio_;
};

// The category an import goes to: one of the library's, or a new name typed. With several lists the
// first choice stores each into a category named after it (the empty name).
std::optional<QString> escolherCategoria(QWidget* pai, const Catalogo& idioma,
                                         const QList<LinhaCategoria>& categorias, bool variasListas,
                                         const QString& sugestao) {
    QDialog dialogo(pai, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialogo.setObjectName(u"formEscolherCategoria"_s);
    dialogo.setWindowTitle(idioma.texto(370));
    dialogo.setFixedSize(360, 118);
    auto* rotulo = new QLabel(idioma.texto(371), &dialogo);
    rotulo->setGeometry(12, 10, 336, 18);
    auto* lista = new QComboBox(&dialogo);
    rotulo->setBuddy(lista);
    lista->setObjectName(u"cmbCategoria"_s);
    lista->setProperty("fundoClaro", true);
    lista->setGeometry(12, 32, 336, 26);
    lista->setEditable(true);
    lista->setInsertPolicy(QComboBox::NoInsert);
    const QString umaPorLista = idioma.texto(376);
    if (variasListas)
        lista->addItem(umaPorLista);
    for (const LinhaCategoria& c : categorias)
        lista->addItem(c.nome);
    if (variasListas)
        lista->setCurrentIndex(0);
    else
        lista->setCurrentText(sugestao);
    auto* ok = new QPushButton(idioma.texto(54), &dialogo);
    ok->setObjectName(u"btnOK"_s);
    ok->setGeometry(176, 78, 84, 28);
    ok->setDefault(true);
    auto* cancelar = new QPushButton(idioma.texto(55), &dialogo);
    cancelar->setObjectName(u"btnCancelar"_s);
    cancelar->setGeometry(264, 78, 84, 28);
    QObject::connect(ok, &QPushButton::clicked, &dialogo, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    centralizarJanela(pai, &dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return std::nullopt;
    const QString nome = lista->currentText().trimmed();
    if (variasListas && lista->currentIndex() == 0 && nome == umaPorLista)
        return QString();
    return nome;
}

// The name a category is stored under, for a name that matches it ignoring letter case (as imports
// match them); the name itself when there is none.
QString nomeCategoriaGuardado(QSqlDatabase bd, qint64 biblioteca, const QString& nome) {
    // The first match in listing order wins. Case folding and lower-casing can disagree on some
    // letters, so a name matching by either counts: "music" finds a stored "Music" and returns
    // that spelling.
    for (const LinhaCategoria& c : listarCategorias(bd, biblioteca))
        if (c.nome.compare(nome, Qt::CaseInsensitive) == 0 || c.nome.toLower() == nome.toLower())
            return c.nome;
    return nome;
}

// Why a file of another player was refused, after message 68.
QString motivoRecusaOutros(const Catalogo& idioma, const std::exception& e) {
    // An import error brings its own message number and values, and its plain text stands in when
    // the catalogue gives nothing. An Erro is wrapped in message 246. Other exceptions give an
    // empty string, and the callers then show message 68 alone.
    if (const auto* formato = dynamic_cast<const ErroImportacao*>(&e)) {
        const QString texto = idioma.formatar(formato->mensagem(), formato->valores());
        return texto.isEmpty() ? formato->texto() : texto;
    }
    if (const auto* erro = dynamic_cast<const Erro*>(&e))
        return idioma.formatar(246, {erro->texto()});
    return {};
}

// A folder export that wrote some of its files: what was written, then each file that was not (the
// first ten) with its reason.
QString textoFalhasExportacao(const Catalogo& t, const ResultadoExportacao& feito, const QString& destino) {
    constexpr qsizetype mostradas = 10;
    QStringList linhas;
    for (qsizetype i = 0; i < std::min(mostradas, feito.falhas.size()); ++i)
        linhas.append(t.formatar(
            401, {QFileInfo(feito.falhas[i].caminho).fileName(), motivoGravacao(t, feito.falhas[i].erro)}));
    if (feito.falhas.size() > mostradas)
        linhas.append(t.formatar(403, {QString::number(feito.falhas.size() - mostradas)}));
    if (feito.escritos.isEmpty())
        return t.texto(84) + quebra + quebra + linhas.join(quebra);
    return t.formatar(321, {QString::number(feito.videos), destino}) + quebra + quebra +
           t.formatar(402, {QString::number(feito.falhas.size()),
                            QString::number(feito.falhas.size() + feito.escritos.size())}) +
           quebra + linhas.join(quebra);
}

// What following a file's channels came to (message 553).
QString textoCanaisImportados(const Catalogo& idioma, const ResumoCanaisImportados& r) {
    return idioma.formatar(
        553, {QString::number(r.novos), QString::number(r.existentes), QString::number(r.semId)});
}

QStringList idsDosCanais(const QList<CanalImportado>& canais) {
    QStringList ids;
    for (const CanalImportado& c : canais)
        if (!c.id.isEmpty())
            ids.append(c.id);
    return ids;
}

} // namespace

QString TformBiblioteca::textoResumoOutros(const Catalogo& idioma, const ResumoArmazenamento& r,
                                           int ignorados, bool muitosPedidos) {
    const QString contagem =
        idioma.formatar(374, {quebra, quebra, QString::number(r.listas), quebra, QString::number(r.copiados),
                              quebra, QString::number(r.existentes), quebra, QString::number(r.consultados),
                              quebra, QString::number(r.semTitulo - r.naoConsultados), quebra,
                              QString::number(r.falhas), quebra, QString::number(ignorados)});
    // Videos the service was never asked about are not ones it did not find: said apart, first.
    QStringList partes;
    if (r.cancelado)
        partes.append(idioma.texto(471));
    if (r.parada != BloqueioEscrita::nenhum)
        partes.append(textoParada(idioma, r.parada, r.paradaEm));
    if (r.naoConsultados > 0)
        partes.append(idioma.formatar(muitosPedidos ? 470 : 380, {QString::number(r.naoConsultados)}));
    partes.append(contagem);
    return partes.join(quebra + quebra);
}

// --- Import ----------------------------------------------------------------------------------------------

void TformBiblioteca::mpopImportarOutrosClick(bool daPasta) {
    if (cmbListagemBiblioteca->currentIndex() < 0 || codigoBiblioteca == 0)
        return aviso(377);
    auto vez = nucleo_.ocupacao().ocupar(u"import other players"_s);
    if (!vez)
        return;
    // A file dialog cannot pick a folder (an unpacked Takeout export): it has an entry of its own, and the
    // same reader takes it.
    const QString caminho =
        daPasta ? dialogos::pastaAbrir(this, idioma().texto(382), pastaExportacao())
                : dialogos::arquivoAbrir(this, idioma().texto(365) + u";;"_s + idioma().texto(366),
                                         pastaExportacao());
    if (caminho.isEmpty())
        return;
    importarOutroArquivo(caminho);
}

bool TformBiblioteca::importarOutroArquivo(const QString& arquivo) {
    ResultadoImportacao r;
    QString recusa;
    {
        // The readers touch nothing but the file: they run on a worker thread while the bar moves.
        const EsperaVisivel espera(idioma(), idioma().texto(97), true);
        try {
            r = aguardarResultado([&arquivo] { return abrirImportacao(arquivo); });
        } catch (const std::exception& e) {
            recusa = idioma().texto(68);
            if (const QString motivo = motivoRecusaOutros(idioma(), e); !motivo.isEmpty())
                recusa += quebra + quebra + motivo;
        }
    }
    if (!recusa.isEmpty()) {
        dialogos::erro(this, recusa);
        return false;
    }
    if (r.listas.isEmpty() && r.canais.isEmpty()) {
        aviso(375);
        return false;
    }

    const QList<LinhaCategoria> categorias = listarCategorias(bd(), codigoBiblioteca);
    const int linha = linhaCategoria();
    const QString atual = linha < 0 ? QString() : gridCategorias->item(linha, colCategoriaTitulo)->text();
    QString sugestao = atual;
    if (r.listas.size() == 1)
        sugestao = r.listas[0].nome.trimmed().isEmpty() ? idioma().texto(324) : r.listas[0].nome.trimmed();
    const std::optional<QString> escolhida =
        escolherCategoria(this, idioma(), categorias, r.listas.size() > 1, sugestao);
    if (!escolhida)
        return false;
    if (escolhida->isEmpty() && r.listas.size() <= 1) {
        aviso(163);
        return false;
    }

    // A subscription list: its channels are followed, and their videos may be copied in the channel
    // import window, into the category chosen here.
    if (r.listas.isEmpty()) {
        const ResumoCanaisImportados seguidos =
            seguirCanaisImportados(bd(), r.canais, QDateTime::currentDateTimeUtc());
        nucleo_.seguimento().seguidosNumaImportacao(idsDosCanais(r.canais));
        const qint64 codigo = categoriaImportacao(bd(), codigoBiblioteca, *escolhida);
        if (codigo == 0) {
            falha(77);
            return false;
        }
        mostrarCategoria(nomeCategoriaGuardado(bd(), codigoBiblioteca, *escolhida));
        TformVideoCanal janela(nucleo_, this, codigoCategoria.toLongLong(), nomeCategoriaEscolhida(),
                               [this] { mostrarUltimaPagina(); });
        janela.prepararAbertura();
        janela.definirCanais(r.canais);
        centralizarJanela(this, &janela);
        janela.exec();
        dialogos::aviso(this, textoCanaisImportados(idioma(), seguidos));
        return true;
    }

    ResumoArmazenamento resumo;
    QString falha;
    // The lookups have a client of their own, so that Cancel gives up its requests and nobody else's.
    QNetworkAccessManager cliente;
    const auto consulta = std::make_shared<EstadoConsulta>();
    bool cancelado = false;
    {
        const EsperaVisivel espera(idioma(), idioma().texto(97), false, [&cancelado, &cliente] {
            cancelado = true;
            cancelarPedidos(cliente);
        });
        Contagem guardando(idioma(), 373, &cancelado);
        Contagem consultando(idioma(), 372, &cancelado);
        try {
            resumo = armazenarImportacao(bd(), r, codigoBiblioteca, *escolhida, idioma().texto(324),
                                         novaConsultaDetalhes(cliente, nucleo_.servico(), consulta),
                                         std::ref(guardando), std::ref(consultando));
        } catch (const std::exception& e) {
            falha = idioma().texto(68);
            if (const QString motivo = motivoRecusaOutros(idioma(), e); !motivo.isEmpty())
                falha += quebra + quebra + motivo;
        }
    }
    // What was stored stays, and is shown, however the import ended: the first category written to.
    QString primeira = *escolhida;
    if (primeira.isEmpty())
        primeira = r.listas[0].nome.trimmed().isEmpty() ? idioma().texto(324) : r.listas[0].nome.trimmed();
    try {
        mostrarCategoria(nomeCategoriaGuardado(bd(), codigoBiblioteca, primeira));
    } catch (const std::exception&) {
    }
    if (!falha.isEmpty()) {
        dialogos::erro(this, falha);
        return false;
    }
    QString texto = textoResumoOutros(idioma(), resumo, r.ignorados, consulta->muitosPedidos);
    // The channels that came with the lists (a Takeout archive) were followed.
    if (!r.canais.isEmpty()) {
        texto += quebra + quebra + textoCanaisImportados(idioma(), resumo.canais);
        nucleo_.seguimento().seguidosNumaImportacao(idsDosCanais(r.canais));
    }
    // A summary of an import that ran to its end is a success; one that stopped short warns.
    const bool inteira = resumo.parada == BloqueioEscrita::nenhum && !resumo.cancelado;
    inteira ? dialogos::informacao(this, texto) : dialogos::aviso(this, texto);
    return inteira;
}

// --- Export ----------------------------------------------------------------------------------------------

void TformBiblioteca::mpopExportarOutrosClick(AlcanceExportacao alcance) {
    if (alcance == AlcanceExportacao::categoria && !categoriaEscolhida())
        return;
    if (alcance == AlcanceExportacao::biblioteca &&
        (cmbListagemBiblioteca->currentIndex() < 0 || codigoBiblioteca == 0))
        return aviso(377);
    auto vez = nucleo_.ocupacao().ocupar(u"export other players"_s);
    if (!vez)
        return;
    const Catalogo& t = idioma();
    // Nothing to write is said before a file is asked for.
    qint64 videos = 0;
    if (alcance == AlcanceExportacao::categoria)
        videos = contarVideos(bd(), codigoCategoria.toLongLong());
    else
        for (const QString& b : listarBibliotecas(bd())) {
            const qint64 codigo =
                buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, b);
            if (alcance == AlcanceExportacao::tudo || codigo == codigoBiblioteca)
                for (const LinhaCategoria& c : listarCategorias(bd(), codigo))
                    videos += contarVideos(bd(), c.codigo);
        }
    if (videos == 0)
        return aviso(alcance == AlcanceExportacao::categoria ? 82 : 378);
    const QString filtro = QStringList{t.texto(367), t.texto(368), t.texto(369), t.texto(81)}.join(u";;"_s);
    const QString arquivo = dialogos::arquivoSalvar(this, filtro, pastaExportacao(), u"csv"_s);
    if (arquivo.isEmpty())
        return;
    if (const std::optional<QString> motivo = exportarOutros(alcance, arquivo))
        dialogos::erro(this, motivo->isEmpty() ? t.texto(84) : *motivo);
}

std::optional<QString> TformBiblioteca::exportarOutros(AlcanceExportacao alcance, const QString& arquivo) {
    const Catalogo& t = idioma();
    QList<ListaExportada> listas;
    int videos = 0;
    QString destino = arquivo;
    {
        const EsperaVisivel espera(t, t.texto(97), false);
        try {
            const auto daBiblioteca = [&](qint64 codigo, const QString& prefixo) {
                for (const LinhaCategoria& c : listarCategorias(bd(), codigo)) {
                    QCoreApplication::processEvents();
                    listas.append({prefixo + c.nome, listarVideosCategoria(bd(), c.codigo)});
                }
            };
            switch (alcance) {
            case AlcanceExportacao::categoria: {
                const int linha = linhaCategoria();
                listas.append({gridCategorias->item(linha, colCategoriaTitulo)->text(),
                               listarVideosCategoria(bd(), codigoCategoria.toLongLong())});
                break;
            }
            case AlcanceExportacao::biblioteca:
                daBiblioteca(codigoBiblioteca, QString());
                break;
            case AlcanceExportacao::tudo:
                // Lists of several libraries are told apart by their library's name.
                for (const QString& b : listarBibliotecas(bd()))
                    daBiblioteca(buscarCodigo(bd(), u"tb_biblioteca"_s, u"biblioteca_nome"_s,
                                              u"biblioteca_codigo"_s, b),
                                 b + u" - "_s);
                break;
            }
        } catch (const std::exception&) {
            return QString();
        }
        // Categories without videos make no file.
        listas.removeIf([](const ListaExportada& l) { return l.videos.isEmpty(); });
        for (const ListaExportada& l : std::as_const(listas))
            videos += static_cast<int>(l.videos.size());
        if (videos == 0)
            return t.texto(alcance == AlcanceExportacao::categoria ? 82 : 378);
        const FormatoExportacao formato =
            formatoExportacaoPorArquivo(arquivo).value_or(FormatoExportacao::takeout);
        // Several lists in a format of one list a file go to a folder named after the file.
        if (umaListaPorArquivo(formato) && listas.size() > 1) {
            const QFileInfo info(arquivo);
            destino = info.dir().filePath(info.completeBaseName());
        }
        ResultadoExportacao feito;
        try {
            feito = gravarExportacao(formato, listas, destino, QDateTime::currentDateTimeUtc());
        } catch (const ErroGravacao& e) {
            return t.texto(84) + quebra + quebra + motivoGravacao(t, e);
        } catch (const std::exception&) {
            return QString();
        }
        if (!feito.falhas.isEmpty())
            return textoFalhasExportacao(t, feito, destino);
    }
    dialogos::informacao(this, t.formatar(321, {QString::number(videos), destino}));
    return std::nullopt;
}

// --- The channel window on a list ----------------------------------------------------------------------

void TformVideoCanal::definirCanais(const QList<CanalImportado>& canais) {
    if (!cmbCanais) {
        cmbCanais = new QComboBox(txtUserName->parentWidget());
        cmbCanais->setObjectName(u"cmbCanais"_s);
        cmbCanais->setProperty("fundoClaro", true);
        cmbCanais->setGeometry(txtUserName->geometry());
        connect(cmbCanais, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (i < 0)
                return;
            // The rows listed belong to the channel shown before.
            if (listando())
                btnCancelarClick();
            gridVideosCanal->setRowCount(0);
            btnCopiarVideos->setEnabled(false);
            atualizarTotal();
            txtUserName->setText(cmbCanais->itemData(i).toString());
            autorCanal = cmbCanais->itemText(i);
        });
    }
    cmbCanais->clear();
    for (const CanalImportado& c : canais) {
        // An id, else what the address names (a handle, a user name of the 2015 addresses).
        QString canal = c.id;
        if (canal.isEmpty())
            canal = canalAutorOembed(c.endereco);
        if (canal.isEmpty())
            continue;
        cmbCanais->addItem(c.nome.isEmpty() ? canal : c.nome, canal);
    }
    labelUserID->setText(idioma().formatar(379, {QString::number(cmbCanais->count())}));
    txtUserName->hide();
    cmbCanais->show();
    if (cmbCanais->count() > 0) {
        cmbCanais->setCurrentIndex(-1);
        cmbCanais->setCurrentIndex(0);
    }
}

} // namespace mirvane
