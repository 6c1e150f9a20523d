#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace mirvane::teste {

// A JSON value that keeps its members in the order they were added: the feeds' line readers
// depend on that order, which QJsonObject does not keep.
class JsonOrdenado {
public:
    static JsonOrdenado objeto();
    static JsonOrdenado lista();
    static JsonOrdenado texto(const QString& valor);
    static JsonOrdenado numero(qint64 valor);
    static JsonOrdenado numero(double valor);
    static JsonOrdenado logico(bool valor);

    // Object member / array element; return *this to chain.
    JsonOrdenado& com(const QString& chave, JsonOrdenado valor);
    JsonOrdenado& com(const QString& chave, const QString& valor);
    JsonOrdenado& com(JsonOrdenado valor);

    // Compact: no white space. Bonito: the layout of Google's prettyprint=true (one space per level,
    // one member per line, "key": { and "key": [ closing their line).
    QByteArray compacto() const;
    QByteArray bonito() const;

private:
    enum class Tipo { Objeto, Lista, Bruto };
    explicit JsonOrdenado(Tipo tipo) : tipo_(tipo) {}

    void escrever(QByteArray& saida, bool comEspacos, int nivel) const;

    Tipo tipo_;
    QByteArray bruto_; // already encoded scalar
    QList<QPair<QString, JsonOrdenado>> membros_;
    QList<JsonOrdenado> itens_;
};

// A JSON string literal, quotes included; non-ASCII stays UTF-8.
QByteArray textoJson(const QString& valor);

} // namespace mirvane::teste
