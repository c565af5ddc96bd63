# A private CA and a certificate for 127.0.0.1 signed by it, for the
# end-to-end scripts' https servers. Sourced by scripts.

# make_private_ca DIR: writes DIR/ca.pem (what a client trusts, e.g. through
# ca-file) and DIR/forum.pem with its key DIR/forum.key (what the server
# serves). Fails when openssl cannot make them.
make_private_ca() {
  local dir=$1
  local ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  mkdir -p "$dir" \
    && openssl req -x509 "${ec[@]}" -keyout "$dir/ca.key" -out "$dir/ca.pem" -days 2 -subj "/CN=quellon test CA" 2>/dev/null \
    && openssl req "${ec[@]}" -keyout "$dir/forum.key" -out "$dir/forum.csr" -subj "/CN=127.0.0.1" 2>/dev/null \
    && printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n' >"$dir/forum.ext" \
    && openssl x509 -req -in "$dir/forum.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" -CAcreateserial \
         -extfile "$dir/forum.ext" -out "$dir/forum.pem" -days 2 2>/dev/null
}
