#pragma once

#include <QString>

namespace Db {
class Connection;
}

// Where the photo of a product is: "<barcode>.jpg" in the install folder's
// imgProdutos, on this station or, in network mode, on the shop's server.
namespace ProductPhoto {

// The photo on this station; empty when the barcode cannot be a file name.
QString localPath(const QString& barcode);

// The photo on the shop's server. The server's photo folder is mounted on the
// station where [rede] PastaFotosServidor of the installation settings says, "%1"
// standing for the server's host; without that setting the station's own folder
// is used. Empty when the barcode or the host cannot be part of a path.
QString serverPath(const QString& host, const QString& barcode);

// The photo shown when a barcode is confirmed: the server's in network mode, the
// station's otherwise.
QString forEntry(const Db::Connection& connection, const QString& barcode);

} // namespace ProductPhoto
