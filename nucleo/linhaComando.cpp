#include "nucleo/linhaComando.h"

#include "base/catalogo.h"
#include "base/gravacaoSegura.h"
#include "biblioteca/bancoDados.h"
#include "biblioteca/canaisSeguidos.h"
#include "canais/atualizacaoCanais.h"
#include "formatos/consultaLote.h"
#include "formatos/exportacao.h"
#include "formatos/importacaoBiblioteca.h"
#include "nucleo/nucleo.h"
#include "youtube/canalEndereco.h"
#include "youtube/servico.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <string_view>
#include <unistd.h>

namespace mirvane {

using namespace Qt::StringLiterals;

namespace {

constexpr int falhou = 1;
constexpr int usoErrado = 2;

struct Argumentos {
    QString comando;
    QStringList posicionais;
    QString biblioteca, categoria, formato;
    bool temBiblioteca = false, temCategoria = false, temFormato = false;
    bool consultar = false;  // --lookup
    bool atualizar = false;  // --refresh
    bool soNovos = false;    // --new
    bool inscricoes = false; // --subscriptions
    QString limite;
    bool temLimite = false;
};

// Names from the library or from a file, on a line of a terminal: control characters (terminal escape
// sequences, tabs, line breaks) as visible escapes, and the backslash doubled so that they read back.
QString textoVisivel(const QString& texto) {
    QString saida;
    saida.reserve(texto.size());
    for (const QChar c : texto) {
        // A backslash, a tab, a line feed, a carriage return: as C writes them.
        if (const qsizetype i = QStringView(u"\\\t\n\r").indexOf(c); i >= 0) {
            saida += u'\\';
            saida += QStringView(u"\\tnr")[i];
            continue;
        }
        if (c.category() == QChar::Other_Control)
            saida += u"\\x"_s + QString::number(c.unicode(), 16).rightJustified(2, u'0');
        else
            saida += c;
    }
    return saida;
}

QStringList textosVisiveis(QStringList textos) {
    for (QString& t : textos)
        t = textoVisivel(t);
    return textos;
}

// A failure said in one line: the message of the catalogue (its English text when the file lacks it).
class Saida {
public:
    Saida(const Catalogo& c, FILE* saida, FILE* erros) : c_(c), saida_(saida), erros_(erros) {
        terminal_ = isatty(fileno(erros)) != 0;
    }
    int erro(int mensagem, const QStringList& valores, const QString& reserva) {
        limparAndamento();
        QString texto = c_.formatar(mensagem, textosVisiveis(valores));
        if (c_.texto(mensagem).isEmpty())
            texto = textoVisivel(reserva);
        texto.replace(u'\n', u' ');
        std::fprintf(erros_, "mirvane: %s\n", texto.toLocal8Bit().constData());
        return mensagem == 316 || mensagem == 326 || mensagem == 317 ? usoErrado : falhou;
    }
    void linha(const QString& texto) {
        limparAndamento();
        std::fprintf(saida_, "%s\n", texto.toLocal8Bit().constData());
    }
    void aviso(const QString& texto) {
        limparAndamento();
        std::fprintf(erros_, "%s\n", texto.toLocal8Bit().constData());
    }
    // A line redrawn in place, at most ten times a second, only on a terminal.
    void andamento(int feitos, int total, int mensagem = 322) {
        if (!terminal_ || (relogio_.isValid() && relogio_.elapsed() < 100 && feitos < total))
            return;
        relogio_.start();
        const QString texto = c_.formatar(mensagem, {QString::number(feitos), QString::number(total)});
        std::fprintf(erros_, "\r%s\033[K", texto.toLocal8Bit().constData());
        std::fflush(erros_);
        andamento_ = true;
    }
    const Catalogo& catalogo() const { return c_; }
    // The catalogue's message with the values made visible.
    QString mensagem(int n, const QStringList& valores) const {
        return c_.formatar(n, textosVisiveis(valores));
    }

private:
    void limparAndamento() {
        if (andamento_)
            std::fprintf(erros_, "\n");
        andamento_ = false;
    }
    const Catalogo& c_;
    FILE* saida_;
    FILE* erros_;
    bool terminal_ = false;
    bool andamento_ = false;
    QElapsedTimer relogio_;
};

std::optional<Argumentos> lerArgumentos(const QStringList& lista, QString& errado) {
    Argumentos a;
    if (lista.isEmpty())
        return std::nullopt;
    a.comando = lista[0];
    for (qsizetype i = 1; i < lista.size(); ++i) {
        QString arg = lista[i];
        if (!arg.startsWith(u"--"_s) || arg == u"--"_s) {
            a.posicionais.append(arg);
            continue;
        }
        if (arg == u"--lookup"_s || arg == u"--refresh"_s || arg == u"--new"_s ||
            arg == u"--subscriptions"_s) {
            bool& marca = arg == u"--lookup"_s    ? a.consultar
                          : arg == u"--refresh"_s ? a.atualizar
                          : arg == u"--new"_s     ? a.soNovos
                                                  : a.inscricoes;
            marca = true;
            continue;
        }
        QString valor;
        bool temValor = false;
        if (const qsizetype igual = arg.indexOf(u'='); igual > 0) {
            valor = arg.mid(igual + 1);
            arg = arg.left(igual);
            temValor = true;
        }
        QString* destino = nullptr;
        bool* marca = nullptr;
        if (arg == u"--library"_s) {
            destino = &a.biblioteca;
            marca = &a.temBiblioteca;
        } else if (arg == u"--category"_s) {
            destino = &a.categoria;
            marca = &a.temCategoria;
        } else if (arg == u"--format"_s) {
            destino = &a.formato;
            marca = &a.temFormato;
        } else if (arg == u"--limit"_s) {
            destino = &a.limite;
            marca = &a.temLimite;
        } else {
            errado = arg;
            return std::nullopt;
        }
        if (!temValor) {
            if (i + 1 >= lista.size()) {
                errado = arg;
                return std::nullopt;
            }
            valor = lista[++i];
        }
        *destino = valor;
        *marca = true;
    }
    return a;
}

// The stored name of the library (letter case ignored), empty when there is none.
QString nomeBiblioteca(QSqlDatabase bd, const QString& nome) {
    for (const QString& b : listarBibliotecas(bd))
        if (b.compare(nome, Qt::CaseInsensitive) == 0 || b.toLower() == nome.toLower())
            return b;
    return {};
}

qint64 codigoBiblioteca(QSqlDatabase bd, const QString& nome) {
    return buscarCodigo(bd, u"tb_biblioteca"_s, u"biblioteca_nome"_s, u"biblioteca_codigo"_s, nome);
}

void dizerCanaisImportados(const ResumoCanaisImportados& r, Saida& s) {
    s.linha(
        s.mensagem(553, {QString::number(r.novos), QString::number(r.existentes), QString::number(r.semId)}));
}

int importar(Nucleo& nucleo, QSqlDatabase bd, const Argumentos& a, Saida& s) {
    if (a.posicionais.size() != 1)
        return s.erro(326, {u"import FILE"_s}, u"wrong arguments: import FILE"_s);
    FormatoImportacao formato = FormatoImportacao::desconhecido;
    if (a.temFormato) {
        formato = formatoPorNome(a.formato);
        if (formato == FormatoImportacao::desconhecido)
            return s.erro(316, {a.formato, nomesFormatos().join(u", "_s)}, u"unknown format: "_s + a.formato);
    }
    const QString arquivo = a.posicionais[0];
    if (!QFileInfo::exists(arquivo))
        return s.erro(315, {arquivo}, u"the file could not be read: "_s + arquivo);
    const ResultadoImportacao r = abrirImportacao(arquivo, formato);
    // A subscription list: its channels are followed.
    if (r.listas.isEmpty()) {
        const ResumoCanaisImportados canais =
            seguirCanaisImportados(bd, r.canais, QDateTime::currentDateTimeUtc());
        dizerCanaisImportados(canais, s);
        return canais.recusados == 0 ? 0 : falhou;
    }
    QString biblioteca = a.temBiblioteca ? a.biblioteca.trimmed() : s.catalogo().texto(325);
    if (biblioteca.isEmpty())
        biblioteca = u"Imported"_s;
    // Found or made in one step: other imports may be making the same library at the same time.
    const ResultadoCriacao criada = criarBiblioteca(bd, biblioteca);
    if (criada.estado == ResultadoCriacao::Estado::recusada)
        return s.erro(318, {biblioteca}, u"the library could not be created: "_s + biblioteca);
    const qint64 codigo = criada.codigo;
    QString semNome = s.catalogo().texto(324);
    if (semNome.isEmpty())
        semNome = u"Watch history"_s;
    // Titles are looked up only when asked: the command then talks to the service the settings choose,
    // as the library window does.
    ConsultaDetalhes consultaTitulos;
    const auto consulta = std::make_shared<EstadoConsulta>();
    if (a.consultar)
        consultaTitulos = novaConsultaDetalhes(nucleo.rede(), nucleo.servico(), consulta);
    const ResumoArmazenamento resumo = armazenarImportacao(
        bd, r, codigo, a.categoria.trimmed(), semNome, consultaTitulos,
        [&s](int feitos, int total) { s.andamento(feitos, total); },
        [&s](int feitos, int total) { s.andamento(feitos, total, 372); });
    s.linha(s.mensagem(320, {QFileInfo(arquivo).fileName(), QString::number(resumo.listas),
                             QString::number(resumo.copiados), QString::number(resumo.existentes),
                             QString::number(resumo.falhas), QString::number(resumo.semTitulo),
                             QString::number(r.ignorados)}));
    // Channels that came with the lists (a Takeout archive) were followed.
    if (!r.canais.isEmpty())
        dizerCanaisImportados(resumo.canais, s);
    if (resumo.naoConsultados > 0)
        s.linha(s.catalogo().formatar(consulta->muitosPedidos ? 470 : 380,
                                      {QString::number(resumo.naoConsultados)}));
    if (resumo.parada != BloqueioEscrita::nenhum) {
        const int motivo = resumo.parada == BloqueioEscrita::ocupado          ? 240
                           : resumo.parada == BloqueioEscrita::somenteLeitura ? 241
                                                                              : 242;
        return s.erro(motivo, {QString::number(resumo.paradaEm)},
                      u"the library file refused the write at item "_s + QString::number(resumo.paradaEm));
    }
    return resumo.falhas == 0 ? 0 : falhou;
}

int exportarInscricoes(QSqlDatabase bd, const Argumentos& a, Saida& s) {
    const QString uso =
        u"export --subscriptions --format "_s + nomesFormatosInscricoes().join(u'|') + u" FILE"_s;
    if (a.posicionais.size() != 1 || !a.temFormato || a.temBiblioteca || a.temCategoria)
        return s.erro(326, {uso}, u"wrong arguments: "_s + uso);
    const auto formato = formatoInscricoesPorNome(a.formato);
    if (!formato)
        return s.erro(317, {a.formato, nomesFormatosInscricoes().join(u", "_s)},
                      u"this format cannot be written: "_s + a.formato);
    QList<CanalExportado> canais;
    for (const CanalSeguido& c : listarCanaisSeguidos(bd))
        canais.append({c.id, c.nome});
    try {
        gravarInscricoes(*formato, canais, a.posicionais[0]);
    } catch (const ErroGravacao& e) {
        return s.erro(328, {motivoGravacao(s.catalogo(), e)},
                      u"the file could not be written: "_s + e.texto());
    }
    s.linha(s.mensagem(573, {QString::number(canais.size()), a.posicionais[0]}));
    return 0;
}

int exportar(QSqlDatabase bd, const Argumentos& a, Saida& s) {
    if (a.inscricoes)
        return exportarInscricoes(bd, a, s);
    if (a.posicionais.size() != 1 || !a.temBiblioteca || !a.temFormato)
        return s.erro(326, {u"export --library NAME --format F FILE"_s},
                      u"wrong arguments: export --library NAME --format F FILE"_s);
    const auto formato = formatoExportacaoPorNome(a.formato);
    if (!formato)
        return s.erro(317, {a.formato, nomesFormatosExportacao().join(u", "_s)},
                      u"this format cannot be written: "_s + a.formato);
    const QString biblioteca = nomeBiblioteca(bd, a.biblioteca);
    if (biblioteca.isEmpty())
        return s.erro(318, {a.biblioteca}, u"library not found: "_s + a.biblioteca);
    QList<ListaExportada> listas;
    for (const LinhaCategoria& c : listarCategorias(bd, codigoBiblioteca(bd, biblioteca)))
        if (!a.temCategoria || c.nome.compare(a.categoria, Qt::CaseInsensitive) == 0 ||
            c.nome.toLower() == a.categoria.toLower())
            listas.append({c.nome, listarVideosCategoria(bd, c.codigo)});
    if (a.temCategoria && listas.isEmpty())
        return s.erro(319, {a.categoria}, u"category not found: "_s + a.categoria);
    if (a.temCategoria)
        listas = listas.mid(0, 1);
    const QDateTime agora = QDateTime::currentDateTimeUtc();
    const QString destino = a.posicionais[0];
    ResultadoExportacao feito;
    try {
        feito = gravarExportacao(*formato, listas, destino, agora);
    } catch (const ErroGravacao& e) {
        return s.erro(328, {motivoGravacao(s.catalogo(), e)},
                      u"the file could not be written: "_s + e.texto());
    }
    // The files of a folder that were written stay; each that was not is said.
    s.linha(s.mensagem(321, {QString::number(feito.videos), destino}));
    int status = 0;
    for (const FalhaExportacao& f : feito.falhas)
        status = s.erro(401, {f.caminho, motivoGravacao(s.catalogo(), f.erro)},
                        f.caminho + u" could not be written: "_s + f.erro.texto());
    return status;
}

int listar(QSqlDatabase bd, const Argumentos& a, Saida& s) {
    if (!a.posicionais.isEmpty() || a.temFormato)
        return s.erro(326, {u"list [--library NAME]"_s}, u"wrong arguments: list"_s);
    for (const QString& b : listarBibliotecas(bd)) {
        if (a.temBiblioteca && b.compare(a.biblioteca, Qt::CaseInsensitive) != 0)
            continue;
        s.linha(textoVisivel(b));
        for (const LinhaCategoria& c : listarCategorias(bd, codigoBiblioteca(bd, b)))
            s.linha(u'\t' + textoVisivel(c.nome) + u'\t' + QString::number(contarVideos(bd, c.codigo)));
    }
    return 0;
}

// "name (id)", or the id alone while the channel has no name yet.
QString nomeECanal(const QString& nome, const QString& id) {
    return nome.isEmpty() ? id : nome + u" ("_s + id + u')';
}

// The same for a followed channel as the file has it now: another copy of the program may have let it go.
QString nomeSeguido(QSqlDatabase bd, const QString& id) {
    const auto c = lerCanalSeguido(bd, id);
    return nomeECanal(c ? c->nome : QString(), id);
}

// A refresh of the channels (all when empty) on the command's connection, the event loop running until it
// ends, with its progress line; each channel that failed is said on a line of its own.
ResumoAtualizacao atualizarCanais(Nucleo& nucleo, QSqlDatabase bd, const QStringList& canais, Saida& s) {
    AtualizacaoCanais atualizacao(nucleo.rede());
    QEventLoop laco;
    ResumoAtualizacao resumo;
    QObject::connect(&atualizacao, &AtualizacaoCanais::andamento, &laco,
                     [&s](int feitos, int total) { s.andamento(feitos, total, 570); });
    QObject::connect(&atualizacao, &AtualizacaoCanais::canalAtualizado, &laco,
                     [&](const QString& id, const ResultadoCanal& r) {
                         if (!r.falhou)
                             return;
                         s.erro(572, {nomeSeguido(bd, id), s.catalogo().formatar(r.mensagem, {r.texto})},
                                id + u" was not refreshed"_s);
                     });
    QObject::connect(&atualizacao, &AtualizacaoCanais::concluida, &laco, [&](const ResumoAtualizacao& r) {
        resumo = r;
        laco.quit();
    });
    if (atualizacao.iniciar(bd, nucleo.configuracao().escolhaServico(), canais))
        laco.exec();
    return resumo;
}

// The channel a text names, for the command line: an id as it is, a handle already followed by its handle,
// anything else through the service of the settings.
std::optional<CanalResolvido> resolverCanalTexto(Nucleo& nucleo, QSqlDatabase bd, const QString& texto,
                                                 Saida& s, int& status) {
    const std::optional<PedidoCanal> pedido = reconhecerCanal(texto);
    if (!pedido) {
        status = s.erro(558, {}, u"not a channel: "_s + texto);
        return std::nullopt;
    }
    if (pedido->tipo == PedidoCanal::Tipo::handle)
        for (const CanalSeguido& c : listarCanaisSeguidos(bd))
            if (c.handle.compare(pedido->valor, Qt::CaseInsensitive) == 0)
                return CanalResolvido{c.id, c.nome, c.handle};
    const std::unique_ptr<ServicoYouTube> servico = nucleo.servico();
    try {
        return servico->resolverCanal(nucleo.rede(), *pedido);
    } catch (const ErroCanal& e) {
        status = s.erro(e.mensagem(), {e.valor()}, e.texto());
    } catch (const std::exception& e) {
        status = s.erro(565, {}, textoErroServico(e, *servico, s.catalogo(), QString::fromUtf8(e.what())));
    }
    return std::nullopt;
}

int seguir(Nucleo& nucleo, QSqlDatabase bd, const Argumentos& a, Saida& s) {
    if (a.posicionais.isEmpty() || a.temBiblioteca || a.temCategoria || a.temFormato)
        return s.erro(326, {u"follow ADDRESS|@handle|ID ..."_s}, u"wrong arguments: follow"_s);
    int status = 0;
    QStringList novos;
    for (const QString& texto : a.posicionais) {
        const std::optional<CanalResolvido> c = resolverCanalTexto(nucleo, bd, texto, s, status);
        if (!c)
            continue;
        const EstadoSeguir estado =
            seguirCanal(bd, {c->id, c->nome, c->handle}, QDateTime::currentDateTimeUtc());
        if (estado == EstadoSeguir::recusado) {
            status = s.erro(77, {}, u"the channel could not be followed: "_s + c->id);
            continue;
        }
        if (estado == EstadoSeguir::novo)
            novos.append(c->id);
        else
            s.linha(s.mensagem(567, {nomeSeguido(bd, c->id)}));
    }
    // Their videos come at once, and their names with them.
    if (!novos.isEmpty())
        atualizarCanais(nucleo, bd, novos, s);
    for (const QString& id : novos)
        s.linha(s.mensagem(566, {nomeSeguido(bd, id)}));
    return status;
}

int deixarDeSeguirComando(Nucleo& nucleo, QSqlDatabase bd, const Argumentos& a, Saida& s) {
    if (a.posicionais.isEmpty() || a.temBiblioteca || a.temCategoria || a.temFormato)
        return s.erro(326, {u"unfollow ADDRESS|@handle|ID ..."_s}, u"wrong arguments: unfollow"_s);
    int status = 0;
    for (const QString& texto : a.posicionais) {
        const std::optional<CanalResolvido> c = resolverCanalTexto(nucleo, bd, texto, s, status);
        if (!c)
            continue;
        const auto seguido = lerCanalSeguido(bd, c->id);
        if (!seguido) {
            status = s.erro(569, {texto}, u"not following "_s + texto);
            continue;
        }
        if (!deixarDeSeguir(bd, c->id)) {
            status = s.erro(77, {}, u"the channel could not be unfollowed: "_s + c->id);
            continue;
        }
        s.linha(s.mensagem(568, {nomeECanal(seguido->nome, c->id)}));
    }
    return status;
}

int canais(QSqlDatabase bd, const Argumentos& a, Saida& s) {
    if (!a.posicionais.isEmpty() || a.temBiblioteca || a.temCategoria || a.temFormato)
        return s.erro(326, {u"channels"_s}, u"wrong arguments: channels"_s);
    // id, name, videos in the feed, new ones, last refresh (UTC), its result.
    for (const CanalSeguido& c : listarCanaisSeguidos(bd))
        s.linha(QStringList{textoVisivel(c.id), textoVisivel(c.nome), QString::number(c.videos),
                            QString::number(c.novos), textoHoraFeed(c.atualizado),
                            c.resultado.mensagem ? textoVisivel(s.catalogo().formatar(c.resultado.mensagem,
                                                                                      {c.resultado.texto}))
                                                 : QString()}
                    .join(u'\t'));
    return 0;
}

int feed(Nucleo& nucleo, QSqlDatabase bd, const Argumentos& a, Saida& s) {
    const QString uso = u"feed [--refresh] [--new] [--limit N]"_s;
    if (!a.posicionais.isEmpty() || a.temBiblioteca || a.temCategoria || a.temFormato)
        return s.erro(326, {uso}, u"wrong arguments: "_s + uso);
    bool ok = true;
    const int limite = a.temLimite ? a.limite.toInt(&ok) : entradasPorPaginaFeed;
    if (!ok || limite < 0)
        return s.erro(326, {uso}, u"wrong arguments: "_s + uso);
    int status = 0;
    if (a.atualizar && atualizarCanais(nucleo, bd, {}, s).falhas > 0)
        status = falhou;
    const FiltroFeed filtro{{}, a.soNovos, {}, false};
    int escritas = 0;
    // date (UTC), channel, title, id: newest first.
    for (int pagina = 1; escritas < limite; ++pagina) {
        const QList<LinhaFeed> linhas = listarPaginaFeed(bd, filtro, pagina);
        for (const LinhaFeed& l : linhas) {
            if (escritas++ >= limite)
                break;
            s.linha(QStringList{textoHoraFeed(l.publicado),
                                textoVisivel(l.canalNome.isEmpty() ? l.canalId : l.canalNome),
                                textoVisivel(l.titulo), textoVisivel(l.id)}
                        .join(u'\t'));
        }
        if (linhas.size() < entradasPorPaginaFeed)
            break;
    }
    return status;
}

} // namespace

bool ehComandoBiblioteca(int argc, char** argv) {
    if (argc < 2)
        return false;
    const std::string_view c(argv[1]);
    return c == "import" || c == "export" || c == "list" || c == "follow" || c == "unfollow" ||
           c == "channels" || c == "feed";
}

QString ajudaComandosBiblioteca() {
    return u"Commands on the library (no window):\n"
           "  mirvane import FILE [--library NAME] [--category NAME] [--format F] [--lookup]\n"
           "      Reads playlists, a watch history or subscriptions from FILE (a file, a folder or a .zip)\n"
           "      and stores the videos: each list into the category named after it, or all into\n"
           "      --category; into --library (created when missing). Subscriptions are followed.\n"
           "      Videos the file names only by their ID keep the ID as title, unless --lookup asks the\n"
           "      YouTube service of the settings for their titles, channels and durations.\n"
           "      Formats (found from the content when --format is not given): "_s +
           nomesFormatos().join(u", "_s) +
           u".\n"
           "  mirvane export --library NAME [--category NAME] --format F FILE\n"
           "      Writes a category, or every category of the library, as "_s +
           nomesFormatosExportacao().join(u", "_s) +
           u".\n"
           "      takeout and mrv hold one category: several go to the folder FILE.\n"
           "  mirvane list [--library NAME]\n"
           "      Prints each library and, indented by a tab, its categories with their video counts.\n"
           "  mirvane follow ADDRESS|@handle|ID ...\n"
           "      Follows channels (an address, a handle, a UC... id, a /c/ or /user/ address; names are\n"
           "      looked up through the YouTube service of the settings) and fetches their latest videos.\n"
           "  mirvane unfollow ADDRESS|@handle|ID ...\n"
           "      Stops following channels; their videos leave the feed, the library keeps its own.\n"
           "  mirvane channels\n"
           "      Prints each followed channel: id, name, videos in the feed, new ones, last refresh, "
           "result.\n"
           "  mirvane feed [--refresh] [--new] [--limit N]\n"
           "      Prints the feed of the followed channels, newest first (50 unless --limit): date, "
           "channel,\n"
           "      title and id; --refresh fetches every channel's feed first, --new only videos never "
           "played.\n"
           "  mirvane export --subscriptions --format "_s +
           nomesFormatosInscricoes().join(u'|') +
           u" FILE\n"
           "      Writes the followed channels as OPML, Takeout's subscriptions.csv, NewPipe's or "
           "FreeTube's.\n"
           "Exit status: 0 on success, 1 when the command failed, 2 for wrong arguments."_s;
}

ArgumentosJanela lerArgumentosJanela(const QStringList& argumentos) {
    // What Qt 6's application objects and its X11 platform take out of the arguments (each also with
    // "--"): these with a value in the next argument, these with one after "=", these alone.
    static const QStringList comValor{
        u"platform"_s,        u"platformpluginpath"_s, u"platformtheme"_s, u"plugin"_s,
        u"qwindowgeometry"_s, u"qwindowicon"_s,        u"qwindowtitle"_s,  u"session"_s,
        u"style"_s,           u"stylesheet"_s,         u"display"_s,       u"name"_s,
        u"visual"_s,          u"geometry"_s,           u"icon"_s,          u"title"_s};
    static const QStringList comIgual{u"style="_s, u"stylesheet="_s, u"qmljsdebugger="_s};
    static const QStringList sozinhas{u"reverse"_s, u"testability"_s, u"widgetcount"_s, u"nograb"_s,
                                      u"dograb"_s};
    ArgumentosJanela lido;
    QStringList enderecos;
    bool opcoes = true;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (opcoes && a == u"--"_s) {
            opcoes = false;
            continue;
        }
        if (!opcoes || !a.startsWith(u'-')) {
            if (!a.trimmed().isEmpty())
                enderecos.append(a);
            continue;
        }
        const QString nome = a.mid(a.startsWith(u"--"_s) ? 2 : 1);
        if (comValor.contains(nome) && i + 1 < argumentos.size()) {
            ++i;
            continue;
        }
        if (sozinhas.contains(nome) || std::any_of(comIgual.cbegin(), comIgual.cend(),
                                                   [&nome](const QString& o) { return nome.startsWith(o); }))
            continue;
        lido.erro = u"unknown option "_s + a + u" (see mirvane --help)"_s;
        return lido;
    }
    if (enderecos.size() > 1) {
        lido.erro =
            u"one address at a time, not "_s + QString::number(enderecos.size()) + u" (see mirvane --help)"_s;
        return lido;
    }
    if (!enderecos.isEmpty())
        lido.endereco = enderecos.constFirst().trimmed();
    return lido;
}

int executarComandoBiblioteca(Nucleo& nucleo, const QStringList& argumentos, FILE* saida, FILE* erros) {
    Saida s(nucleo.catalogo(), saida, erros);
    QString errado;
    const auto a = lerArgumentos(argumentos, errado);
    if (!a)
        return s.erro(326, {errado}, u"wrong arguments: "_s + errado);
    const QString conexao = u"bdLinhaComando"_s;
    int status = 0;
    try {
        QSqlDatabase bd;
        try {
            bd = abrirBancoDados(arquivoBiblioteca(), conexao);
        } catch (const Erro& e) {
            bd = QSqlDatabase();
            fecharBancoDados(conexao);
            return s.erro(327, {e.texto()}, u"the library could not be opened: "_s + e.texto());
        }
        try {
            if (a->comando == u"import"_s)
                status = importar(nucleo, bd, *a, s);
            else if (a->comando == u"export"_s)
                status = exportar(bd, *a, s);
            else if (a->comando == u"list"_s)
                status = listar(bd, *a, s);
            else if (a->comando == u"follow"_s)
                status = seguir(nucleo, bd, *a, s);
            else if (a->comando == u"unfollow"_s)
                status = deixarDeSeguirComando(nucleo, bd, *a, s);
            else if (a->comando == u"channels"_s)
                status = canais(bd, *a, s);
            else if (a->comando == u"feed"_s)
                status = feed(nucleo, bd, *a, s);
            else
                status = s.erro(326, {a->comando}, u"wrong arguments: "_s + a->comando);
        } catch (const ErroImportacao& e) {
            status = s.erro(e.mensagem(), e.valores(), e.texto());
        } catch (const Erro& e) {
            status = s.erro(329, {e.texto()}, e.texto());
        }
    } catch (...) {
        fecharBancoDados(conexao);
        throw;
    }
    fecharBancoDados(conexao);
    return status;
}

} // namespace mirvane
