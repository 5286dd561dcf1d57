#!/usr/bin/env python3
"""Reads one password on standard input and prints the SCRAM-SHA-256 verifier
PostgreSQL stores for it (RFC 5802/7677, PostgreSQL's text form).

ALTER ROLE ... PASSWORD 'SCRAM-SHA-256$...' keeps a verifier as given, so the
clear password never reaches the server, where statement logging would record
it. The password comes on standard input, never as an argument, so the
process list never shows it.
"""
import base64
import hashlib
import hmac
import os
import sys

# PostgreSQL 15's own choices for the verifiers it computes.
ITERATIONS = 4096
SALT_BYTES = 16


def verifier(password: bytes, salt: bytes, iterations: int) -> str:
    salted = hashlib.pbkdf2_hmac("sha256", password, salt, iterations)
    client_key = hmac.new(salted, b"Client Key", hashlib.sha256).digest()
    stored_key = hashlib.sha256(client_key).digest()
    server_key = hmac.new(salted, b"Server Key", hashlib.sha256).digest()

    def b64(b: bytes) -> str:
        return base64.b64encode(b).decode("ascii")

    return f"SCRAM-SHA-256${iterations}:{b64(salt)}${b64(stored_key)}:{b64(server_key)}"


def main() -> int:
    data = sys.stdin.buffer.read()
    if data.endswith(b"\n"):
        data = data[:-1]
    if not data or b"\n" in data:
        print("scram_verifier: expected one non-empty password line on standard input", file=sys.stderr)
        return 2
    # The server normalises a password with SASLprep before hashing it, which
    # leaves pure ASCII unchanged; anything else would need the same
    # normalisation here, so it is refused rather than hashed differently.
    if any(b > 0x7F for b in data):
        print("scram_verifier: only ASCII passwords are supported", file=sys.stderr)
        return 2
    print(verifier(data, os.urandom(SALT_BYTES), ITERATIONS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
