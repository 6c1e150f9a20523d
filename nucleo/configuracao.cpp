#include "nucleo/configuracao.h"

#include "base/arquivoIni.h"
#include "base/catalogo.h"
#include "youtube/servico.h"

#include <QFile>

namespace mirvane {

namespace {

using Chave = Configuracao::Chave;

enum class Tipo { texto, inteiro, booleano };

struct Definicao {
    Chave chave;
    const char* secao;
    const char* nome;
    Tipo tipo;
    const char* padrao; // as the file would hold it
};

// Every key of config.ini, in the order of the enumeration.
constexpr Definicao tabela[] = {
    {Chave::versao, "version", "version", Tipo::texto, ""},
    {Chave::versaoAtualizacao, "version", "update", Tipo::inteiro, "0"},
    {Chave::idioma, "language", "default", Tipo::texto, ""},
    {Chave::quantidadeMensagens, "language", "msg_count", Tipo::texto, ""},
    {Chave::limparCampo, "options", "fieldclean", Tipo::booleano, "1"},
    {Chave::modeloPesquisa, "options", "template", Tipo::texto, ""},
    {Chave::servico, "youtube", "servico", Tipo::texto, ""},
    {Chave::chaveApi, "youtube", "chave", Tipo::texto, ""},
    {Chave::instancia, "youtube", "instancia", Tipo::texto, ""},
    {Chave::geometriaPrincipal, "window", "main", Tipo::texto, ""},
    {Chave::principalMaximizada, "window", "main_maximized", Tipo::booleano, "0"},
    {Chave::tamanhoBiblioteca, "window", "library", Tipo::texto, ""},
    {Chave::bibliotecaAberta, "library", "library", Tipo::inteiro, "0"},
    {Chave::categoriaAberta, "library", "category", Tipo::inteiro, "0"},
    {Chave::ordemBiblioteca, "library", "order", Tipo::inteiro, "3"},
    {Chave::intervaloFeed, "feed", "intervalo", Tipo::inteiro, "60"},
    {Chave::notificarFeed, "feed", "notificacao", Tipo::booleano, "1"},
};

constexpr bool tabelaEmOrdem() {
    for (int i = 0; i < int(std::size(tabela)); ++i)
        if (int(tabela[i].chave) != i)
            return false;
    return true;
}
static_assert(tabelaEmOrdem(), "the table lists every key once, in the order of Chave");

const Definicao& definicao(Chave chave) {
    return tabela[int(chave)];
}

QString secao(Chave chave) {
    return QLatin1String(definicao(chave).secao);
}

QString nome(Chave chave) {
    return QLatin1String(definicao(chave).nome);
}

std::unique_ptr<ArquivoIni> lerArquivo(const QString& caminho, bool somenteLeitura) {
    if (!somenteLeitura)
        return std::make_unique<ArquivoIni>(caminho);
    // Never written: the lines are kept without the file's name.
    QFile f(caminho);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return std::make_unique<ArquivoIni>(caminho,
                                        ArquivoIni::dividirLinhas(ArquivoIni::decodificarTexto(bytes)));
}

} // namespace

Configuracao::Configuracao(const QString& caminho, bool somenteLeitura, QObject* pai)
    : QObject(pai), arquivo_(lerArquivo(caminho, somenteLeitura)), somenteLeitura_(somenteLeitura) {
    arquivo_->definirSigiloso(true);
}

Configuracao::~Configuracao() = default;

QString Configuracao::texto(Chave chave) const {
    if (const auto it = naMemoria_.constFind(chave); it != naMemoria_.cend())
        return *it;
    return arquivo_->lerTexto(secao(chave), nome(chave), QLatin1String(definicao(chave).padrao));
}

int Configuracao::inteiro(Chave chave) const {
    Q_ASSERT(definicao(chave).tipo != Tipo::texto);
    int valor = 0;
    if (lerInteiroIni(texto(chave), valor))
        return valor;
    lerInteiroIni(QLatin1String(definicao(chave).padrao), valor);
    return valor;
}

bool Configuracao::booleano(Chave chave) const {
    Q_ASSERT(definicao(chave).tipo == Tipo::booleano);
    return inteiro(chave) != 0;
}

bool Configuracao::contem(Chave chave) const {
    return naMemoria_.contains(chave) || arquivo_->contemChave(secao(chave), nome(chave));
}

bool Configuracao::gravar(Chave chave, const QString& valor) {
    const bool existia = contem(chave);
    const QString antes = texto(chave);
    bool gravado = false;
    if (somenteLeitura_)
        naMemoria_.insert(chave, valor);
    else
        gravado = arquivo_->gravarTexto(secao(chave), nome(chave), valor);
    if (!existia || texto(chave) != antes)
        Q_EMIT mudou(chave);
    return gravado;
}

bool Configuracao::gravarTexto(Chave chave, const QString& valor) {
    Q_ASSERT(definicao(chave).tipo == Tipo::texto);
    return gravar(chave, valor);
}

bool Configuracao::gravarInteiro(Chave chave, int valor) {
    Q_ASSERT(definicao(chave).tipo == Tipo::inteiro);
    return gravar(chave, QString::number(valor));
}

bool Configuracao::gravarBooleano(Chave chave, bool valor) {
    Q_ASSERT(definicao(chave).tipo == Tipo::booleano);
    return gravar(chave, valor ? QStringLiteral("1") : QStringLiteral("0"));
}

EscolhaServico Configuracao::escolhaServico(bool comAmbiente) const {
    EscolhaServico e;
    e.chave = texto(Chave::chaveApi).trimmed();
    const QString doAmbiente = qEnvironmentVariable("MIRVANE_YOUTUBE_KEY").trimmed();
    if (comAmbiente && !doAmbiente.isEmpty()) {
        e.chave = doAmbiente;
        e.chaveDoAmbiente = true;
    }
    e.instancia = texto(Chave::instancia).trimmed();
    while (e.instancia.endsWith(u'/'))
        e.instancia.chop(1);
    const QString servico = texto(Chave::servico).trimmed().toLower();
    // The key of the environment counts even where only the stored values are shown (Options): it is
    // the one the commands use.
    const bool algumaChave = !texto(Chave::chaveApi).trimmed().isEmpty() || !doAmbiente.isEmpty();
    if (nomesServicos().contains(servico))
        e.servico = servico;
    else
        // Who entered a key before there was a choice meant the Data API.
        e.servico = algumaChave ? QStringLiteral("v3") : QStringLiteral("web");
    // Before the keyless services the shipped settings said servico=v3 with an empty key, and Options
    // offered only v3 and v2: without a key anywhere, such a file chose nothing that still works, and is
    // read as a fresh install. Every writer of today also writes instancia, so a v3 without a key
    // chosen since stays v3.
    if (e.servico == QLatin1String("v3") && !algumaChave && !contem(Chave::instancia))
        e.servico = QStringLiteral("web");
    return e;
}

bool Configuracao::gravarEscolhaServico(const EscolhaServico& escolha) {
    // After a write that failed the others are not tried: the file stays as it was.
    return gravarTexto(Chave::servico, escolha.servico) &&
           gravarTexto(Chave::chaveApi, escolha.chave.trimmed()) &&
           gravarTexto(Chave::instancia, escolha.instancia.trimmed());
}

void Configuracao::recarregar() {
    arquivo_->recarregar();
    naMemoria_.clear();
}

std::unique_ptr<ArquivoIni> Configuracao::trocarArquivo(std::unique_ptr<ArquivoIni> arquivo) {
    arquivo->definirSigiloso(true);
    std::swap(arquivo, arquivo_);
    return arquivo;
}

QString Configuracao::caminho() const {
    return arquivo_->caminho();
}

const std::optional<ErroGravacao>& Configuracao::ultimaFalha() const {
    return arquivo_->ultimaFalha();
}

QString idiomaConfigurado(Configuracao& config, const QString& pastaIdiomas,
                          QLocale::Language idiomaSistema) {
    const QString nome = config.texto(Chave::idioma);
    if (!nome.isEmpty()) {
        QFile arquivo(pastaIdiomas + nome);
        if (arquivo.open(QIODevice::ReadOnly))
            return nome;
    }
    const QString idioma = idiomaDoSistema(pastaIdiomas, idiomaSistema);
    config.gravarTexto(Chave::idioma, idioma);
    const QString quantidade =
        ArquivoIni(pastaIdiomas + idioma).lerTexto(QStringLiteral("config"), QStringLiteral("msg_count"));
    if (quantidadeValida(quantidade))
        config.gravarTexto(Chave::quantidadeMensagens, quantidade);
    return idioma;
}

} // namespace mirvane
