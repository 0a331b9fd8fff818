#pragma once

#include <QString>

// Every file location of the programs. The original's paths are Windows paths on
// drive C:; here drive C: is one root folder, so each location is written once in
// its Windows form and mapped by fromWindows(). Returned paths use '/' only.
namespace Paths {

// The folder standing for drive C: the environment variable TAVORY_ROOT when set
// and not empty (made absolute), else the user's home folder. No trailing slash,
// unless the root is the file system's root itself.
QString root();

// "C:\TavoryOrvia\Cofiguracao.ini" (either case of the drive letter, either slash)
// becomes "<root>/TavoryOrvia/Cofiguracao.ini". Any other path only has its
// backslashes turned into '/'.
QString fromWindows(const QString& windowsPath);

QString installDir();           // C:\TavoryOrvia
QString configIni();            // C:\TavoryOrvia\Cofiguracao.ini
QString cashDeskIni();          // C:\TavoryOrvia\NCaixa.ini, the station's cash-desk number
QString pointOfSaleConfigIni(); // C:\RoviroZUR-Pro\Cofiguracao.ini
QString backupDir();            // C:\TavoryOrvia-Backup
QString databaseDir();          // C:\TavoryOrvia\mysql
// C:\TavoryOrvia\instalacao.ini: the installation's own settings (passwords and
// the like), kept readable by its owner only.
QString installationSettingsFile();
// C:\TavoryOrvia\Supervisao.ini: the withdrawals' supervisor password (its hash).
QString supervisionIni();
QString logoFile();             // C:\TavoryOrvia\images\logo.jpg
QString logoCopyFile();         // C:\TavoryOrvia\logo.jpg, the logo's second copy
QString updaterDir();           // C:\TavoryOrvia\Atualizador
QString productPhotosDir();     // C:\TavoryOrvia\imgProdutos

// The running program's folder, or an empty text when there is no application object.
QString programDir();

// True when the text can serve as one file name inside a folder: not empty, no
// '/', '\\' or NUL, and not "." or "..".
bool isPlainFileName(const QString& name);

} // namespace Paths
