#include "biblioteca/retomada.h"

#include "base/erro.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mirvane {

namespace {
// The first seconds of a video: no place worth keeping.
constexpr double segundosIniciais = 5;
} // namespace

DecisaoRetomada decidirRetomada(double posicao, double duracao) {
    if (duracao > 0 && duracao - posicao < 60 && posicao >= duracao * 3 / 4)
        return DecisaoRetomada::limpar;
    if (posicao > segundosIniciais || (duracao > 0 && posicao > duracao / 4))
        return DecisaoRetomada::guardar;
    return DecisaoRetomada::ignorar;
}

DecisaoRetomada decidirRetomadaAposSalto(double posicao, double duracao) {
    if (posicao <= segundosIniciais)
        return DecisaoRetomada::limpar;
    return decidirRetomada(posicao, duracao);
}

QString textoTempo(qint64 segundos) {
    segundos = qMax<qint64>(0, segundos);
    const qint64 h = segundos / 3600;
    const qint64 m = segundos / 60 % 60;
    const qint64 s = segundos % 60;
    const QString ss = QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(ss);
    return QStringLiteral("%1:%2").arg(m).arg(ss);
}

qint64 lerRetomar(QSqlDatabase bd, const QString& idVideo) {
    QSqlQuery q(bd);
    q.prepare(QStringLiteral("SELECT segundos FROM tb_retomar WHERE video_codigo = ?"));
    q.addBindValue(idVideo);
    if (!q.exec())
        throw Erro(q.lastError().text());
    return q.next() ? q.value(0).toLongLong() : -1;
}

bool gravarRetomar(QSqlDatabase bd, const QString& idVideo, qint64 segundos) {
    QSqlQuery q(bd);
    if (!q.prepare(
            QStringLiteral("INSERT OR REPLACE INTO tb_retomar (video_codigo, segundos) VALUES (?, ?)")))
        return false;
    q.addBindValue(idVideo);
    q.addBindValue(segundos);
    return q.exec();
}

bool apagarRetomar(QSqlDatabase bd, const QString& idVideo) {
    QSqlQuery q(bd);
    if (!q.prepare(QStringLiteral("DELETE FROM tb_retomar WHERE video_codigo = ?")))
        return false;
    q.addBindValue(idVideo);
    return q.exec();
}

} // namespace mirvane
