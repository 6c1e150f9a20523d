#pragma once

// Builds a search feed in the exact pretty-printed layout of the real service (one space per level,
// every member on its own line), for tests and benchmarks that need many entries.

#include <QString>
#include <QStringList>

namespace feedgerado {

inline QString jsonTexto(const QString& texto) {
    QString r = QStringLiteral("\"");
    for (const QChar c : texto) {
        if (c == u'"' || c == u'\\')
            r += u'\\' + QString(c);
        else if (c == u'\n')
            r += QStringLiteral("\\n");
        else
            r += c;
    }
    return r + u'"';
}

// Identifier of entry i (from 1): 11 characters.
inline QString idVideo(int i) {
    return QStringLiteral("vid%1").arg(i, 8, 10, QChar(u'0'));
}
inline QString tituloVideo(int i) {
    static const char* const titulos[] = {
        "Rock ao vivo no estádio",
        "Aula de violão para iniciantes: acordes básicos e ritmo",
        "Documentário completo sobre a história do rock brasileiro dos anos 80",
        "Entrevista",
        "Os 10 melhores solos de guitarra de todos os tempos (versão estendida)",
    };
    return QString::fromUtf8(titulos[(i - 1) % 5]) + QStringLiteral(" #%1").arg(i);
}
inline QString canalVideo(int i) {
    return QStringLiteral("Canal Música %1").arg(i % 7);
}
inline int segundosVideo(int i) {
    return 30 + i * 97;
}
inline QString visualizacoesVideo(int i) {
    return QString::number(static_cast<qint64>(i) * i * 48271 % 9000000);
}

// The whole feed with n entries; thumbnails are <baseMiniaturas>/vi/<id>/0.jpg.
inline QString gerarFeedPesquisa(int n,
                                 const QString& baseMiniaturas = QStringLiteral("http://i.ytimg.com")) {
    const QString descricao = QStringLiteral(
        "Gravação feita ao vivo, com o público cantando junto do começo ao fim.\n\nFaixas:\n"
        "00:00 Abertura\n03:12 Segunda canção\n07:45 Balada acústica\n12:30 Solo de bateria\n"
        "18:02 Encerramento\n\nInscreva-se no canal para mais vídeos toda semana. Obrigado por assistir!");
    QStringList l;
    l << QStringLiteral("{") << QStringLiteral(" \"version\": \"1.0\",")
      << QStringLiteral(" \"encoding\": \"UTF-8\",") << QStringLiteral(" \"feed\": {")
      << QStringLiteral("  \"xmlns\": \"http://www.w3.org/2005/Atom\",") << QStringLiteral("  \"id\": {")
      << QStringLiteral("   \"$t\": \"http://gdata.youtube.com/feeds/api/videos\"") << QStringLiteral("  },")
      << QStringLiteral("  \"title\": {")
      << QStringLiteral("   \"$t\": \"YouTube Videos matching query: rock\",")
      << QStringLiteral("   \"type\": \"text\"") << QStringLiteral("  },")
      << QStringLiteral("  \"openSearch$totalResults\": {") << QStringLiteral("   \"$t\": 1000000")
      << QStringLiteral("  },") << QStringLiteral("  \"entry\": [");
    for (int i = 1; i <= n; ++i) {
        const QString id = idVideo(i);
        const QString titulo = jsonTexto(tituloVideo(i));
        const QString desc = jsonTexto(descricao);
        const QString miniatura = baseMiniaturas + QStringLiteral("/vi/") + id;
        l << QStringLiteral("   {") << QStringLiteral("    \"id\": {")
          << QStringLiteral("     \"$t\": \"http://gdata.youtube.com/feeds/api/videos/%1\"").arg(id)
          << QStringLiteral("    },") << QStringLiteral("    \"published\": {")
          << QStringLiteral("     \"$t\": \"2012-05-%1T10:00:00.000Z\"").arg(i % 28 + 1, 2, 10, QChar(u'0'))
          << QStringLiteral("    },") << QStringLiteral("    \"updated\": {")
          << QStringLiteral("     \"$t\": \"2013-03-01T10:00:00.000Z\"") << QStringLiteral("    },")
          << QStringLiteral("    \"category\": [") << QStringLiteral("     {")
          << QStringLiteral("      \"scheme\": \"http://schemas.google.com/g/2005#kind\",")
          << QStringLiteral("      \"term\": \"http://gdata.youtube.com/schemas/2007#video\"")
          << QStringLiteral("     }") << QStringLiteral("    ],") << QStringLiteral("    \"title\": {")
          << QStringLiteral("     \"$t\": ") + titulo + u',' << QStringLiteral("     \"type\": \"text\"")
          << QStringLiteral("    },") << QStringLiteral("    \"content\": {")
          << QStringLiteral("     \"$t\": ") + desc + u',' << QStringLiteral("     \"type\": \"text\"")
          << QStringLiteral("    },") << QStringLiteral("    \"link\": [") << QStringLiteral("     {")
          << QStringLiteral("      \"rel\": \"alternate\",")
          << QStringLiteral("      \"type\": \"text/html\",")
          << QStringLiteral("      \"href\": \"http://www.youtube.com/watch?v=%1&feature=youtube_gdata\"")
                 .arg(id)
          << QStringLiteral("     }") << QStringLiteral("    ],") << QStringLiteral("    \"author\": [")
          << QStringLiteral("     {") << QStringLiteral("      \"name\": {")
          << QStringLiteral("       \"$t\": ") + jsonTexto(canalVideo(i)) << QStringLiteral("      },")
          << QStringLiteral("      \"uri\": {")
          << QStringLiteral("       \"$t\": \"http://gdata.youtube.com/feeds/api/users/canal%1\"").arg(i % 7)
          << QStringLiteral("      }") << QStringLiteral("     }") << QStringLiteral("    ],")
          << QStringLiteral("    \"gd$comments\": {") << QStringLiteral("     \"gd$feedLink\": {")
          << QStringLiteral("      \"href\": \"http://gdata.youtube.com/feeds/api/videos/%1/comments\",")
                 .arg(id)
          << QStringLiteral("      \"countHint\": %1").arg(i * 3) << QStringLiteral("     }")
          << QStringLiteral("    },") << QStringLiteral("    \"media$group\": {")
          << QStringLiteral("     \"media$category\": [") << QStringLiteral("      {")
          << QStringLiteral("       \"$t\": \"Music\",") << QStringLiteral("       \"label\": \"Music\",")
          << QStringLiteral("       \"scheme\": \"http://gdata.youtube.com/schemas/2007/categories.cat\"")
          << QStringLiteral("      }") << QStringLiteral("     ],")
          << QStringLiteral("     \"media$content\": [") << QStringLiteral("      {")
          << QStringLiteral(
                 "       \"url\": \"http://www.youtube.com/v/%1?version=3&f=videos&app=youtube_gdata\",")
                 .arg(id)
          << QStringLiteral("       \"type\": \"application/x-shockwave-flash\",")
          << QStringLiteral("       \"medium\": \"video\",")
          << QStringLiteral("       \"isDefault\": \"true\",")
          << QStringLiteral("       \"expression\": \"full\",")
          << QStringLiteral("       \"duration\": %1,").arg(segundosVideo(i))
          << QStringLiteral("       \"yt$format\": 5") << QStringLiteral("      }")
          << QStringLiteral("     ],") << QStringLiteral("     \"media$description\": {")
          << QStringLiteral("      \"$t\": ") + desc + u',' << QStringLiteral("      \"type\": \"plain\"")
          << QStringLiteral("     },") << QStringLiteral("     \"media$keywords\": {")
          << QStringLiteral("      \"$t\": \"rock, ao vivo, show\"") << QStringLiteral("     },")
          << QStringLiteral("     \"media$player\": [") << QStringLiteral("      {")
          << QStringLiteral(
                 "       \"url\": \"http://www.youtube.com/watch?v=%1&feature=youtube_gdata_player\"")
                 .arg(id)
          << QStringLiteral("      }") << QStringLiteral("     ],")
          << QStringLiteral("     \"media$thumbnail\": [");
        const char* const nomes[] = {"0", "1", "2", "3"};
        for (int t = 0; t < 4; ++t) {
            l << QStringLiteral("      {")
              << QStringLiteral("       \"url\": \"%1/%2.jpg\",").arg(miniatura, QLatin1String(nomes[t]))
              << QStringLiteral("       \"height\": %1,").arg(t == 0 ? 360 : 90)
              << QStringLiteral("       \"width\": %1,").arg(t == 0 ? 480 : 120)
              << QStringLiteral("       \"time\": \"00:00:%1.500\"").arg(10 + t)
              << QString::fromLatin1(t < 3 ? "      }," : "      }");
        }
        l << QStringLiteral("     ],") << QStringLiteral("     \"media$title\": {")
          << QStringLiteral("      \"$t\": ") + titulo + u',' << QStringLiteral("      \"type\": \"plain\"")
          << QStringLiteral("     },") << QStringLiteral("     \"yt$duration\": {")
          << QStringLiteral("      \"seconds\": \"%1\"").arg(segundosVideo(i)) << QStringLiteral("     }")
          << QStringLiteral("    },") << QStringLiteral("    \"gd$rating\": {")
          << QStringLiteral("     \"average\": 4.8,") << QStringLiteral("     \"max\": 5,")
          << QStringLiteral("     \"min\": 1,") << QStringLiteral("     \"numRaters\": %1,").arg(i * 11)
          << QStringLiteral("     \"rel\": \"http://schemas.google.com/g/2005#overall\"")
          << QStringLiteral("    },") << QStringLiteral("    \"yt$statistics\": {")
          << QStringLiteral("     \"favoriteCount\": \"0\",")
          << QStringLiteral("     \"viewCount\": \"%1\"").arg(visualizacoesVideo(i))
          << QStringLiteral("    }") << QString::fromLatin1(i < n ? "   }," : "   }");
    }
    l << QStringLiteral("  ]") << QStringLiteral(" }") << QStringLiteral("}");
    return l.join(u'\n') + u'\n';
}

} // namespace feedgerado
