#pragma once

#include <QByteArray>
#include <QString>

namespace orvanta::releasesignature {

// True when `signature` is an RSA PKCS #1 v1.5 signature with SHA-256 over
// `data`, made with the private half of `publicKeyXml`, an XML-Signature
// RSAKeyValue (base64 Modulus and Exponent). A key that cannot be read verifies
// nothing.
bool verify(const QString& publicKeyXml, const QByteArray& data, const QByteArray& signature);

} // namespace orvanta::releasesignature
