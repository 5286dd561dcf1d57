-- What the release right covers: no flow accepts a weight out of limits.
COMMENT ON COLUMN zeran_rh.funcionario.permite_liberacao_pesagem IS
    '1: may release what the weighing stations ask a supervisor for: the manual closing of an order and the releases the windows offer';
