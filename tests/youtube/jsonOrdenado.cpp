/*
 * Builds JSON values and writes them out as bytes, with members in insertion order. The static
 * makers give an object, a list or an already encoded scalar, and the com() overloads fill the
 * containers and return the same value for chaining. compacto() and bonito() both run the
 * recursive escrever(), which walks the tree depth first and appends to one shared buffer.
 * Strings, keys included, go through textoJson(), so escaping is done in one place.
 */
#include "jsonOrdenado.h"

#include <utility>

namespace mirvane::teste {

JsonOrdenado JsonOrdenado::objeto() {
    return JsonOrdenado(Tipo::Objeto);
}

JsonOrdenado JsonOrdenado::lista() {
    return JsonOrdenado(Tipo::Lista);
}

JsonOrdenado JsonOrdenado::texto(const QString& valor) {
    JsonOrdenado j(Tipo::Bruto);
    j.bruto_ = textoJson(valor);
    return j;
}

JsonOrdenado JsonOrdenado::numero(qint64 valor) {
    JsonOrdenado j(Tipo::Bruto);
    j.bruto_ = QByteArray::number(valor);
    return j;
}

// 15 significant digits without trailing zeros: 4.5 gives "4.5" and 5.0 gives "5", so a whole
// double reads like an integer.
JsonOrdenado JsonOrdenado::numero(double valor) {
    JsonOrdenado j(Tipo::Bruto);
    j.bruto_ = QByteArray::number(valor, 'g', 15);
    return j;
}

JsonOrdenado JsonOrdenado::logico(bool valor) {
    JsonOrdenado j(Tipo::Bruto);
    j.bruto_ = valor ? "true" : "false";
    return j;
}

// Keys are not checked for duplicates: adding one twice writes it twice. Use this on objects and
// the one-argument form on lists, because escrever() reads only the container that matches the
// type.
JsonOrdenado& JsonOrdenado::com(const QString& chave, JsonOrdenado valor) {
    membros_.append({chave, std::move(valor)});
    return *this;
}

JsonOrdenado& JsonOrdenado::com(const QString& chave, const QString& valor) {
    return com(chave, texto(valor));
}

JsonOrdenado& JsonOrdenado::com(JsonOrdenado valor) {
    itens_.append(std::move(valor));
    return *this;
}

QByteArray JsonOrdenado::compacto() const {
    QByteArray saida;
    escrever(saida, false, 0);
    return saida;
}

QByteArray JsonOrdenado::bonito() const {
    QByteArray saida;
    escrever(saida, true, 0);
    saida += '\n';
    return saida;
}

// nivel is the depth of this value's own closing bracket, and its children are indented one
// deeper. With spaces on, {"a":[1]} becomes "{", then "a": [ after one space, 1 after two, "]"
// after one and "}" at the margin.
void JsonOrdenado::escrever(QByteArray& saida, bool comEspacos, int nivel) const {
    if (tipo_ == Tipo::Bruto) {
        saida += bruto_;
        return;
    }
    const bool objeto = tipo_ == Tipo::Objeto;
    const qsizetype total = objeto ? membros_.size() : itens_.size();
    saida += objeto ? '{' : '[';
    // An empty container closes on the same line in both layouts, as {} or [].
    if (total == 0) {
        saida += objeto ? '}' : ']';
        return;
    }
    for (qsizetype i = 0; i < total; ++i) {
        if (comEspacos) {
            saida += '\n';
            saida += QByteArray(nivel + 1, ' ');
        }
        if (objeto) {
            saida += textoJson(membros_[i].first);
            saida += comEspacos ? ": " : ":";
            membros_[i].second.escrever(saida, comEspacos, nivel + 1);
        } else {
            itens_[i].escrever(saida, comEspacos, nivel + 1);
        }
        if (i + 1 < total)
            saida += ',';
    }
    if (comEspacos) {
        saida += '\n';
        saida += QByteArray(nivel, ' ');
    }
    saida += objeto ? '}' : ']';
}

QByteArray textoJson(const QString& valor) {
    QByteArray saida;
    saida.reserve(valor.size() + 2);
    saida += '"';
    for (qsizetype i = 0; i < valor.size(); ++i) {
        const char16_t u = valor.at(i).unicode();
        if (u >= 0x80) {
            // A whole run of non-ASCII at once, so surrogate pairs (emoji) stay together.
            qsizetype fim = i + 1;
            while (fim < valor.size() && valor.at(fim).unicode() >= 0x80)
                ++fim;
            saida += QStringView(valor).sliced(i, fim - i).toUtf8();
            // The loop's own ++i then moves to the first character after the run.
            i = fim - 1;
            continue;
        }
        switch (u) {
        case u'"':
            saida += "\\\"";
            break;
        case u'\\':
            saida += "\\\\";
            break;
        case u'\n':
            saida += "\\n";
            break;
        case u'\r':
            saida += "\\r";
            break;
        case u'\t':
            saida += "\\t";
            break;
        case u'\b':
            saida += "\\b";
            break;
        case u'\f':
            saida += "\\f";
            break;
        default:
            if (u < 0x20)
                saida += "\\u00" + QByteArray::number(int(u), 16).rightJustified(2, '0');
            else
                saida += char(u);
        }
    }
    saida += '"';
    return saida;
}

} // namespace mirvane::teste
