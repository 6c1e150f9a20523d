#include "youtube/pesquisa.h"

#include "base/arquivoIni.h"
#include "base/catalogo.h"
#include "base/enderecos.h"
#include "base/erro.h"
#include "base/gravacaoSegura.h"
#include "base/pastas.h"
#include "base/textoJson.h"
#include "youtube/metadados.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QDir>
#endif

namespace mirvane {

namespace {

const QString quebra = QStringLiteral("\r\n");

bool ehNaoReservado(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Feed lines are compared without white space or control characters at either end.
QStringView aparar(QStringView linha) {
    const auto ehBranco = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
    qsizetype inicio = 0;
    qsizetype fim = linha.size();
    while (inicio < fim && ehBranco(linha.at(inicio)))
        ++inicio;
    while (fim > inicio && ehBranco(linha.at(fim - 1)))
        --fim;
    return linha.mid(inicio, fim - inicio);
}

QString numeroInteiro(const QString& texto) {
    bool ok = false;
    const int valor = texto.toInt(&ok, 10);
    if (!ok)
        throw Erro(QStringLiteral("'%1' is not a valid integer value").arg(texto));
    return formatarDuracao(valor);
}

} // namespace

TextosPesquisa textosPesquisa(const Catalogo& catalogo) {
    TextosPesquisa textos;
    textos.visualizacoes = catalogo.texto(261);
    textos.aoVivo = catalogo.texto(258);
    textos.agendado = catalogo.texto(259);
    textos.semResultados = catalogo.texto(260);
    // The file's own locale, not the system's of the same language: the page speaks the file's language.
    const QLocale local = catalogo.local(QLocale::c());
    if (local.language() != QLocale::C) {
        textos.idioma = QLocale::languageToCode(local.language());
        textos.direitaParaEsquerda = local.textDirection() == Qt::RightToLeft;
    }
    return textos;
}

QString textoVisualizacoes(const QString& contagem, const TextosPesquisa& textos) {
    if (textos.visualizacoes.isEmpty())
        return contagem;
    QString r = textos.visualizacoes;
    return r.replace(QLatin1String("%s"), contagem);
}

void aplicarTextosModelo(ModeloPesquisa& modelo, const TextosPesquisa& textos) {
    const QString semResultados = escaparHtml(textos.semResultados);
    for (QStringList* linhas : {&modelo.cabeca, &modelo.cauda})
        for (QString& linha : *linhas)
            linha.replace(QLatin1String("%ytbnoresults%"), semResultados);
    if (textos.idioma.isEmpty())
        return;
    // The page's <html> tag in the language shown and its direction: an Arabic page reads from the right.
    // Its own lang and dir go; its other attributes stay.
    static const QRegularExpression marca(QStringLiteral("<html\\b([^>]*)>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression atributo(
        QStringLiteral("\\s+(?:lang|dir)\\s*=\\s*(?:'[^']*'|\"[^\"]*\"|[^\\s>]+)"),
        QRegularExpression::CaseInsensitiveOption);
    for (QString& linha : modelo.cabeca) {
        const QRegularExpressionMatch m = marca.match(linha);
        if (!m.hasMatch())
            continue;
        QString outros = m.captured(1);
        outros.remove(atributo);
        const QString html = QStringLiteral("<html lang='") + escaparHtml(textos.idioma) +
                             QStringLiteral("' dir='") +
                             (textos.direitaParaEsquerda ? QStringLiteral("rtl") : QStringLiteral("ltr")) +
                             u'\'' + outros + u'>';
        linha.replace(m.capturedStart(), m.capturedLength(), html);
        return;
    }
}

QString montarUrlPesquisa(int inicio, const QString& palavras, int posicaoData, int posicaoOrdem) {
    static constexpr const char* ordens[] = {"published", "viewCount", "relevance", "rating"};
    static constexpr const char* tempos[] = {"today", "this_week", "this_month"};

    // Apostrophes go, spaces become "+", A-Z become a-z; everything else that is not unreserved is
    // percent-encoded so that "&", "#", "%" or a typed "+" cannot change or cut the query.
    static constexpr char hexa[] = "0123456789ABCDEF";
    QString q;
    const QByteArray bytes = palavras.toUtf8();
    q.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '\'')
            continue;
        if (c == ' ')
            q += u'+';
        else if (c >= 'A' && c <= 'Z')
            q += QChar(static_cast<char16_t>(c - 'A' + 'a'));
        else if (ehNaoReservado(c))
            q += QChar(static_cast<char16_t>(b));
        else
            q += u'%' + QChar(static_cast<char16_t>(hexa[b >> 4])) +
                 QChar(static_cast<char16_t>(hexa[b & 0xF]));
    }

    const char* ordem = posicaoOrdem >= 0 && posicaoOrdem < 4 ? ordens[posicaoOrdem] : ordens[2];
    QString endereco = enderecos().api + QStringLiteral("/feeds/api/videos?q=") + q +
                       QStringLiteral("&prettyprint=true&alt=json&max-results=50&start-index=") +
                       QString::number(inicio) + QStringLiteral("&orderby=") + QLatin1String(ordem);
    if (posicaoData >= 1 && posicaoData <= 3)
        endereco += QStringLiteral("&time=") + QLatin1String(tempos[posicaoData - 1]);
    return endereco;
}

ModeloPesquisa lerModeloPesquisa(const QString& arquivo, const std::function<void()>& processarEventos) {
    QFile f(arquivo);
    if (QFileInfo(arquivo).isDir() || !f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Could not read the search template ") + arquivo);
    return analisarModeloPesquisa(f.readAll(), processarEventos);
}

ModeloPesquisa analisarModeloPesquisa(const QByteArray& conteudo,
                                      const std::function<void()>& processarEventos) {
    const QStringList linhas = ArquivoIni::dividirLinhas(ArquivoIni::decodificarTexto(conteudo));

    // The first line with the opening marker starts the entry block, the first later line with the
    // closing marker ends it; the marker lines themselves belong to no part of the page.
    ModeloPesquisa modelo;
    bool aberto = false;
    qsizetype i = 0;
    for (; i < linhas.size(); ++i) {
        if (processarEventos)
            processarEventos();
        const QString& linha = linhas.at(i);
        if (aberto) {
            if (linha.contains(QLatin1String("</thumbnails_source>")))
                break;
            modelo.entrada += linha + quebra;
        } else if (linha.contains(QLatin1String("<thumbnails_source>"))) {
            aberto = true;
        } else {
            modelo.cabeca.append(linha);
        }
    }
    if (i < linhas.size())
        modelo.cauda = linhas.mid(i + 1);

    // The setup section comes from the lines already read, not from a second reading of the file.
    const ArquivoIni ini(QString(), linhas);
    modelo.largura = ini.lerInteiro(QStringLiteral("setup"), QStringLiteral("width_form"), 230);
    modelo.titulo = ini.lerTexto(QStringLiteral("setup"), QStringLiteral("title"));
    return modelo;
}

QString montarEntradaPesquisa(const QString& modeloEntrada, const QStringList& linhasEntrada) {
    if (linhasEntrada.isEmpty())
        return {};
    return renderizarEntradaPesquisa(modeloEntrada, lerEntradaPesquisa(linhasEntrada));
}

EntradaPesquisa lerEntradaPesquisa(const QStringList& linhasEntrada) {
    EntradaPesquisa e;
    const qsizetype total = linhasEntrada.size();
    const auto valorApos = [&](qsizetype marcador, qsizetype distancia) {
        if (marcador + distancia >= total)
            throw Erro(QStringLiteral("The search feed entry ends before the value of ") +
                       linhasEntrada.at(marcador));
        return valorLinhaJson(linhasEntrada.at(marcador + distancia));
    };
    for (qsizetype i = 0; i < total; ++i) {
        const QString& linha = linhasEntrada.at(i);
        // Every marker is a member that opens an object or an array.
        if (!linha.startsWith(u'"') || !(linha.endsWith(u'{') || linha.endsWith(u'[')))
            continue;
        if (linha == QLatin1String("\"id\": {"))
            e.id = textoDireita(valorApos(i, 1), 11);
        else if (linha == QLatin1String("\"title\": {"))
            e.titulo = valorApos(i, 1);
        else if (linha == QLatin1String("\"author\": ["))
            e.canal = valorApos(i, 3);
        else if (linha == QLatin1String("\"media$thumbnail\": ["))
            e.imagem = valorApos(i, 2);
        else if (linha == QLatin1String("\"yt$duration\": {")) {
            e.tempo = numeroInteiro(valorApos(i, 1));
            e.segundos = valorApos(i, 1).toLongLong();
        } else if (linha == QLatin1String("\"published\": {") && e.data.isEmpty()) {
            // A date the feed gives wrong is left unknown rather than failing the entry.
            try {
                e.data = dataEnvioLocal(valorApos(i, 1));
            } catch (const Erro&) {
            }
        } else if (linha == QLatin1String("\"yt$statistics\": {"))
            e.visualizacoes = formatarMilhares(valorApos(i, 2)) + QStringLiteral(" visualizações");
    }
    return e;
}

QString renderizarEntradaPesquisa(const QString& modeloEntrada, const EntradaPesquisa& e) {
    const struct {
        QLatin1String marca;
        QString valor;
    } trocas[] = {
        {QLatin1String("%ytbvideotitle%"), escaparHtml(e.titulo)},
        {QLatin1String("%ytbvideoimage%"), escaparHtml(e.imagem)},
        {QLatin1String("%ytbvideotime%"), escaparHtml(e.tempo)},
        {QLatin1String("%ytbvideoviews%"), escaparHtml(e.visualizacoes)},
        {QLatin1String("%ytbvideochannel%"), escaparHtml(e.canal)},
        {QLatin1String("%ytbvideodate%"), escaparHtml(e.data)},
        {QLatin1String("%ytbvideolink%"), escaparHtml(enderecoAssistir(e.id) + QStringLiteral("#navegador"))},
    };

    // One pass over the template, so a value that happens to hold a placeholder stays as it is.
    const QStringView modelo(modeloEntrada);
    QString r;
    r.reserve(modelo.size() + 1024);
    qsizetype pos = 0;
    for (qsizetype p = modelo.indexOf(u'%'); p >= 0; p = modelo.indexOf(u'%', pos)) {
        r += modelo.mid(pos, p - pos);
        pos = p + 1;
        bool trocado = false;
        for (const auto& t : trocas) {
            if (modelo.mid(p).startsWith(t.marca)) {
                r += t.valor;
                pos = p + t.marca.size();
                trocado = true;
                break;
            }
        }
        if (!trocado)
            r += u'%';
    }
    r += modelo.mid(pos);
    return r;
}

QString montarPaginaPesquisa(const ModeloPesquisa& modelo, const QString& corpoFeed,
                             const std::function<void()>& processarEventos,
                             QList<EntradaPesquisa>* entradas) {
    if (entradas)
        entradas->clear();
    QString pagina;
    pagina.reserve(corpoFeed.size() / 2);
    for (const auto& linha : modelo.cabeca)
        pagina += linha + quebra;

    QStringList entrada;
    int renderizadas = 0;
    const auto renderizar = [&] {
        if (entrada.isEmpty())
            return;
        // One page of results: a feed with more entries does not make it longer.
        if (renderizadas >= maximoResultadosPesquisa) {
            entrada.clear();
            return;
        }
        ++renderizadas;
        if (processarEventos)
            processarEventos();
        const EntradaPesquisa e = lerEntradaPesquisa(entrada);
        pagina += renderizarEntradaPesquisa(modelo.entrada, e) + quebra;
        if (entradas)
            entradas->append(e);
        entrada.clear();
    };

    // Lines before the entry array are skipped; every entry begins with its "id" member.
    const QStringView corpo(corpoFeed);
    const qsizetype n = corpo.size();
    bool nasEntradas = false;
    bool dentroEntrada = false;
    qsizetype inicio = 0;
    while (inicio < n) {
        qsizetype fim = inicio;
        while (fim < n && corpo.at(fim) != u'\n' && corpo.at(fim) != u'\r')
            ++fim;
        const QStringView linha = aparar(corpo.mid(inicio, fim - inicio));
        inicio = fim + 1;
        if (fim + 1 < n && corpo.at(fim) == u'\r' && corpo.at(fim + 1) == u'\n')
            ++inicio;

        if (!nasEntradas) {
            nasEntradas = linha == QLatin1String("\"entry\": [");
            continue;
        }
        if (linha == QLatin1String("\"id\": {")) {
            renderizar();
            if (renderizadas >= maximoResultadosPesquisa)
                break;
            dentroEntrada = true;
        }
        if (dentroEntrada)
            entrada.append(linha.toString());
    }
    renderizar();

    for (const auto& linha : modelo.cauda)
        pagina += linha + quebra;
    return pagina;
}

QString enderecoMaisResultados() {
    return QStringLiteral("https://mirvane.invalid/mais-resultados");
}

QString montarPaginaEntradas(const ModeloPesquisa& modelo, const QList<EntradaPesquisa>& entradas,
                             const QString& maisResultados, qsizetype novas) {
    QString pagina;
    for (const auto& linha : modelo.cabeca)
        pagina += linha + quebra;
    for (qsizetype i = 0; i < entradas.size(); ++i) {
        if (i == novas && novas > 0)
            pagina += QStringLiteral("<a id='mirvaneNovas'></a>") + quebra;
        pagina += renderizarEntradaPesquisa(modelo.entrada, entradas[i]) + quebra;
    }
    // Styled inline: a template of the user's own knows nothing of it.
    if (!maisResultados.isEmpty())
        pagina += QStringLiteral("<a id='mirvaneMais' href='") + enderecoMaisResultados() +
                  QStringLiteral("' style='display:block;margin:8px;padding:6px;text-align:center;"
                                 "color:#9fc6ec;border:1px solid #3a3a3a;border-radius:3px;"
                                 "text-decoration:none'>") +
                  escaparHtml(maisResultados) + QStringLiteral("</a>") + quebra;
    for (const auto& linha : modelo.cauda)
        pagina += linha + quebra;
    return pagina;
}

QString pastaPaginaPesquisa() {
#ifdef Q_OS_UNIX
    const uid_t usuario = ::getuid();
    const QString pasta = pastaTemporaria() + QStringLiteral("mirvane-") + QString::number(usuario);
    const QByteArray nome = QFile::encodeName(pasta);
    const auto falha = [&](const QString& motivo) {
        return Erro(QStringLiteral("Unsafe folder for the search page ") + pasta + QStringLiteral(": ") +
                    motivo);
    };
    if (::mkdir(nome.constData(), 0700) != 0 && errno != EEXIST)
        throw falha(QString::fromLocal8Bit(std::strerror(errno)));
    // Anyone may create names in the temporary folder: only a real folder that is ours alone will do.
    struct stat info {};
    if (::lstat(nome.constData(), &info) != 0)
        throw falha(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        throw falha(QStringLiteral("not a folder"));
    if (info.st_uid != usuario)
        throw falha(QStringLiteral("owned by another user"));
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw falha(QStringLiteral("open to other users"));
    return pasta + u'/';
#else
    const QString pasta = pastaTemporaria() + QStringLiteral("mirvane/");
    if (!QDir().mkpath(pasta))
        throw Erro(QStringLiteral("Could not create the folder ") + pasta);
    return pasta;
#endif
}

QString gravarPaginaPesquisa(const QString& pagina) {
    const QString caminho = pastaPaginaPesquisa() + QStringLiteral("search.html");
    QByteArray dados("\xEF\xBB\xBF");
    dados.reserve(pagina.size() * 2);
    for (const auto& linha : ArquivoIni::dividirLinhas(pagina)) {
        dados += linha.toUtf8();
        dados += "\r\n";
    }
    gravarArquivoSeguro(caminho, dados);
    return caminho;
}

} // namespace mirvane
