// Stored secrets in the protected per-user form: AES-256-GCM under a random key
// that only the user can read ($XDG_CONFIG_HOME/zdparamix/secret.key, mode 0600).
// A protected value reads "ZDP1:" + base64(nonce | ciphertext | tag).
#pragma once

#include <QString>

// The protected form of clear (empty for empty text). When no key can be had the
// result is empty and ok is false: a secret is never stored in clear instead.
QString ProtectSecret(const QString& clear, bool* ok = nullptr);

// Whether the stored value carries the mark of the protected form.
bool IsProtectedSecret(const QString& stored);

// The clear text of a stored value. A value without the mark is the secret as
// written in clear by an older file. A marked value that does not decrypt (other
// user's key, damaged text) gives empty text and ok false.
QString RevealSecret(const QString& stored, bool* ok = nullptr);

// Where the per-user key lives (created on first protection).
QString SecretKeyPath();
